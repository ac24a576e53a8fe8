/*
 * Checks the settings menu: how its entries are built from the duplicate count and the developer,
 * template and client-view flags; which language its texts use; and where each command goes.
 * `aplatir` turns the entry tree into indented text lines, so a whole menu can be compared with
 * one list. The commands run through `MenuReglages::executer` against the window state and the
 * shared `ModeApp`. The fake support, logos and workspace services are installed in the window's
 * scope and record every call they receive.
 */
#include "ui/reglages.h"

#include "ui/modeapp.h"
#include "ui/parcours.h"
#include "ui/services.h"

#include "fenetretest.h"

#include "platform/defaults.h"
#include "platform/roots.h"
#include "platform/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace {

using C = MenuReglages::Commande;
using G = MenuReglages::Entree::Genre;

// The entries as one line of text each: "—" a separator, "[x]"/"[ ]" a toggle,
// "name >" a submenu followed by its entries indented.
QStringList aplatir(const QList<MenuReglages::Entree>& entrees, const QString& retrait = {})
{
    // Recursive: each submenu's children come right after its line, indented two more spaces per
    // level.
    QStringList out;
    for (const MenuReglages::Entree& e : entrees) {
        switch (e.genre) {
        case G::separateur:
            out << retrait + QStringLiteral("—");
            break;
        case G::sousMenu:
            out << retrait + e.texte + QStringLiteral(" >");
            out << aplatir(e.enfants, retrait + QStringLiteral("  "));
            break;
        case G::commande:
            // Only entries that can be ticked get a "[x] " or "[ ] " prefix; plain commands show
            // their text alone.
            out << retrait + (e.cochable ? (e.coche ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) : QString()) + e.texte;
            break;
        }
    }
    return out;
}

// Records the name of each support call. `creerDiagnostic` calls its completion at once with a
// fixed path, so whatever follows the diagnostic runs before `executer` returns.
class SupportFaux final : public tt::ISupport {
public:
    QStringList appels;
    void montrerAide() override { appels << QStringLiteral("aide"); }
    void montrerAssistant() override { appels << QStringLiteral("assistant"); }
    void montrerAssistantSiNecessaire() override { appels << QStringLiteral("assistantSiNecessaire"); }
    void proposerApplications() override { appels << QStringLiteral("applications"); }
    void verifierMisesAJour(bool forcer) override { appels << QStringLiteral("majs:%1").arg(forcer); }
    void creerDiagnostic(const QStringList&, const std::optional<QString>&, FinDiagnostic fin) override
    {
        appels << QStringLiteral("diagnostic");
        fin(QStringLiteral("/Desktop/diagnostic.txt"));
    }
};

// Records each logo request with its vendor list and force flag. `dossier` returns whatever path
// the test puts in `racine`.
class LogosFaux final : public tt::ILogos {
public:
    QString racine;
    QList<std::pair<QStringList, bool>> demandes;
    void completer(const QStringList& editeurs, bool forcer) override { demandes.append({editeurs, forcer}); }
    QString dossier() const override { return racine; }
};

// Records each URL it is asked to open and reports success. Relaunching does nothing.
class BureauFaux final : public tt::IWorkspace {
public:
    QList<QUrl> ouverts;
    void relaunchSelf(std::function<void(bool)>) override {}
    bool openUrl(const QUrl& url) override
    {
        ouverts << url;
        return true;
    }
    bool reveal(const QString&) override { return true; }
};

} // namespace

TEST(MenuReglages, EntriesByDeveloperGateAndDuplicates)
{
    const tt::test::Language francais("fr");
    tt::test::TempHome home;
    // The expected texts below are in French because "vkLang" is set to "fr".
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr"));
    // The tail shared by every variant: a separator, the "Avancé" submenu, then the help and
    // support entries.
    const QStringList fin{QStringLiteral("—"),
                          QStringLiteral("Avancé >"),
                          QStringLiteral("  Ouvrir le dossier des logos"),
                          QStringLiteral("  Récupérer à nouveau les logos des sites"),
                          QStringLiteral("  —"),
                          QStringLiteral("  Mettre à jour les empreintes…"),
                          QStringLiteral("—"),
                          QStringLiteral("Aide…"),
                          QStringLiteral("Vérifier ma configuration…"),
                          QStringLiteral("Diagnostic pour le support…"),
                          QStringLiteral("Licences tierces…")};
    const QStringList modeles{QStringLiteral("Modèles de stems et d’effets >"),
                              QStringLiteral("  Modifier le modèle de stems dans Logic…"),
                              QStringLiteral("  Modifier les bus d’effets (Reverb, Delay, FX) dans Logic…"),
                              QStringLiteral("  —"),
                              QStringLiteral("  Ouvrir le dossier des modèles"),
                              QStringLiteral("  Revenir aux modèles d’origine")};
    const QString actualiser = QStringLiteral("Actualiser la bibliothèque");
    const QString client = QStringLiteral("Afficher comme un client (captures, vidéos)");

    // A customer: no toggle, no template projects.
    EXPECT_EQ(aplatir(MenuReglages::entrees(0, false, false, false)), QStringList{actualiser} + fin);
    // Duplicates show with their count.
    EXPECT_EQ(aplatir(MenuReglages::entrees(4, false, false, false)),
              (QStringList{actualiser, QStringLiteral("Renommer mes patches en double (4)…")} + fin));
    // The developer: the toggle off, and the template projects.
    QStringList dev{QStringLiteral("[ ] ") + client, QStringLiteral("—"), actualiser};
    // The developer's menu: toggle, separator, refresh, then the template submenu placed after the
    // first separator of the shared tail.
    QStringList complet = dev;
    complet << fin.first() << modeles << fin.mid(1);
    // In the cases shown, the second argument makes the toggle appear, the fourth ticks it, and
    // the third adds the template submenu.
    EXPECT_EQ(aplatir(MenuReglages::entrees(0, true, true, false)), complet);
    // The developer seen as a customer: the toggle on, still there; no template projects.
    EXPECT_EQ(aplatir(MenuReglages::entrees(0, true, false, true)),
              (QStringList{QStringLiteral("[x] ") + client, QStringLiteral("—"), actualiser} + fin));

    // The texts written in three languages follow "vkLang".
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("es"));
    EXPECT_EQ(MenuReglages::texte(C::aide), QStringLiteral("Ayuda…"));
    EXPECT_EQ(MenuReglages::texte(C::verifierReglages), QString::fromUtf8("Comprobar mi configuración…"));
    // Once "vkLang" is removed, the texts come back in English.
    tt::Defaults::remove(QStringLiteral("vkLang"));
    EXPECT_EQ(MenuReglages::texte(C::aide), QStringLiteral("Help…"));
}

TEST(MenuReglages, ClientViewToggleStoresThenValidatesTheMode)
{
    fenetre::Fenetre f;
    // The scope marks the user as a developer, the case in which the client-view toggle exists.
    f.scope.set(Parcours::Developpeur{true});
    ModeApp& mode = ModeApp::partage();
    mode.setMode(QStringLiteral("build"));
    EXPECT_EQ(Parcours::modeValide(mode.mode()), QStringLiteral("build"));

    // Turning client view on also moves the mode from "build" to "instant".
    MenuReglages::executer(C::modeClient, *f.etat, mode, {});
    EXPECT_TRUE(mode.modeClient());
    EXPECT_EQ(mode.mode(), QStringLiteral("instant"));
    // Off again: the mode stays where it went.
    MenuReglages::executer(C::modeClient, *f.etat, mode, {});
    EXPECT_FALSE(mode.modeClient());
    EXPECT_EQ(mode.mode(), QStringLiteral("instant"));
}

TEST(MenuReglages, CommandsReachTheirServices)
{
    fenetre::Fenetre f;
    SupportFaux support;
    LogosFaux logos;
    logos.racine = f.home.home(QStringLiteral("Music/TesmoraTemplate/Logos"));
    BureauFaux bureau;
    // Each `install` returns the scope, so the three fakes are installed in one chained call.
    f.scope.install<tt::ISupport>(support).install<tt::ILogos>(logos).install<tt::IWorkspace>(bureau);
    ModeApp& mode = ModeApp::partage();
    f.etat->bib().setTous({fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Cordes"), QStringLiteral("Violons"))});

    int confirmations = 0;
    // The confirmation callback counts how many times a command asks for confirmation.
    const auto executer = [&](C c) { MenuReglages::executer(c, *f.etat, mode, [&] { ++confirmations; }); };

    executer(C::aide);
    executer(C::verifierReglages);
    executer(C::diagnostic);
    // "Vérifier ma configuration" reaches the setup assistant. The diagnostic finishes at once in
    // the fake and leaves no report on the state.
    EXPECT_EQ(support.appels, (QStringList{QStringLiteral("aide"), QStringLiteral("assistant"), QStringLiteral("diagnostic")}));
    EXPECT_FALSE(f.etat->bilan());

    // Renaming duplicates asks for confirmation exactly once.
    executer(C::renommerDoublons);
    EXPECT_EQ(confirmations, 1);

    executer(C::recupererLogos);
    ASSERT_EQ(logos.demandes.size(), 1);
    // The request covers the library's vendors, here only Acme, and forces a new fetch.
    EXPECT_EQ(logos.demandes.first().first, QStringList{QStringLiteral("Acme")});
    EXPECT_TRUE(logos.demandes.first().second);

    // The logos folder is made, then opened.
    executer(C::ouvrirLogos);
    EXPECT_TRUE(QFileInfo(logos.racine).isDir());
    ASSERT_EQ(bureau.ouverts.size(), 1);
    EXPECT_EQ(bureau.ouverts.last(), QUrl::fromLocalFile(logos.racine));

    // The notices page opens only when it is there.
    executer(C::licences);
    // No page has been written yet, so nothing opens and the count stays at 1.
    EXPECT_EQ(bureau.ouverts.size(), 1);
    f.home.write(MenuReglages::pageLicences(), "<html></html>");
    executer(C::licences);
    ASSERT_EQ(bureau.ouverts.size(), 2);
    EXPECT_EQ(bureau.ouverts.last(), QUrl::fromLocalFile(tt::resourcesPath(QStringLiteral("licences-tierces.html"))));

    // A full rescan of the library.
    executer(C::actualiser);
    // The refresh starts a load, and the test waits for it to finish before the window goes away.
    EXPECT_TRUE(f.etat->bib().chargement());
    fenetre::attendreChargement(*f.etat);
}
