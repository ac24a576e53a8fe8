/*
 * Exercises Verifications::toutes(), which returns the diagnostic's rows in a fixed order, against
 * a Machine whose folders, permissions and user defaults each test sets up. Each case builds a
 * fresh Machine, then finds rows by id with trouver() and compares their state, title, detail,
 * button and action. Several tests rely on a new Machine clearing defaults set by an earlier case,
 * for example vkKontaktLuaOK in the answer test. Other tests call helpers directly: majeure() for
 * version numbers, contient() for walking folders, version() for bundles, luaVu() and cleLuaOK()
 * for the answer key, and the bloquants() and conseils() counts.
 */
#include "support/verifications.h"

#include "kontakt/logiccapturer.h"
#include "platform/adresses.h"
#include "platform/defaults.h"
#include "supportlib/machine.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tt;
using tt::test::Machine;

namespace {

// Returns a copy of the first row with this id, or nullopt. Tests that dereference the result
// without checking it rely on the row being present.
std::optional<Verif> trouver(const QList<Verif>& verifs, const QString& id)
{
    for (const Verif& v : verifs)
        if (v.id == id)
            return v;
    return std::nullopt;
}

// Collects row ids in the order toutes() produced them, so a whole ordering can be compared at
// once.
QStringList ids(const QList<Verif>& verifs)
{
    QStringList out;
    for (const Verif& v : verifs)
        out << v.id;
    return out;
}

// Gives readable state names for trace messages and for the etats() lists; the final "?" covers a
// value outside the three enumerators.
const char* nomEtat(EtatVerif e)
{
    switch (e) {
    case EtatVerif::ok:
        return "ok";
    case EtatVerif::conseil:
        return "conseil";
    case EtatVerif::bloque:
        return "bloque";
    }
    return "?";
}

} // namespace

TEST(Verifications, KontaktRowsFollowTheComponentsFound)
{
    struct Case {
        const char* nom;
        QStringList composants;
        std::optional<EtatVerif> k8;   // none: no "k8" row
        QString detail;
        bool kdev;
    };
    // The expected names come in the reverse of the order the bundles are created. For example, 5,
    // 6, Kontakt, 7 gives "Kontakt 7, Kontakt, Kontakt 6, Kontakt 5".
    const QList<Case> cases = {
        {"aucun", {}, std::nullopt, {}, false},
        {"anciens", {QStringLiteral("Kontakt.component"), QStringLiteral("Kontakt 7.component")}, EtatVerif::conseil,
         QStringLiteral("Only an older Kontakt is installed (Kontakt 7, Kontakt). Kontakt 8 or later is recommended for "
                        "Kontakt libraries."),
         false},
        {"tous les anciens", {QStringLiteral("Kontakt 5.component"), QStringLiteral("Kontakt 6.component"),
                              QStringLiteral("Kontakt.component"), QStringLiteral("Kontakt 7.component")},
         EtatVerif::conseil,
         QStringLiteral("Only an older Kontakt is installed (Kontakt 7, Kontakt, Kontakt 6, Kontakt 5). Kontakt 8 or later "
                        "is recommended for Kontakt libraries."),
         false},
        {"kontakt 8 et un ancien", {QStringLiteral("Kontakt 8.component"), QStringLiteral("Kontakt 7.component")},
         EtatVerif::ok, QStringLiteral("Found: Kontakt 8.2.0."), true},
        // Kontakt 8 in the user's own Library is not looked at.
        {"dans la bibliothèque de l'utilisateur", {}, std::nullopt, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        Machine m;
        for (const QString& nom : c.composants)
            m.composant(nom, nom == u"Kontakt 8.component" ? std::optional<QString>(QStringLiteral("8.2.0")) : std::nullopt);
        // Cases are told apart by name: only the case whose name contains "utilisateur" gets a
        // Kontakt 8 bundle, in the home's own Components folder.
        if (QString::fromUtf8(c.nom).contains(QStringLiteral("utilisateur")))
            m.home.write(QStringLiteral("home/Library/Audio/Plug-Ins/Components/Kontakt 8.component/Contents/Info.plist"), "x");
        const QList<Verif> verifs = Verifications::toutes();
        const std::optional<Verif> k8 = trouver(verifs, QStringLiteral("k8"));
        // ASSERT ends the case before k8 is dereferenced when its presence differs from the
        // expected one.
        ASSERT_EQ(k8.has_value(), c.k8.has_value());
        EXPECT_EQ(trouver(verifs, QStringLiteral("kdev")).has_value(), c.kdev);
        if (k8) {
            EXPECT_EQ(k8->etat, *c.k8);
            EXPECT_EQ(k8->detail, c.detail);
            EXPECT_EQ(k8->titre, QStringLiteral("Kontakt 8"));
        }
        // The order of the rows never changes.
        QStringList attendus{QStringLiteral("apps"), QStringLiteral("ax"), QStringLiteral("ecran"), QStringLiteral("logic")};
        // k8 and kdev sit between logic and patches, and kdev is present only when a Kontakt 8 is
        // found.
        if (c.k8)
            attendus << QStringLiteral("k8");
        if (c.kdev)
            attendus << QStringLiteral("kdev");
        attendus << QStringLiteral("patches");
        EXPECT_EQ(ids(verifs), attendus);
    }

    // A Kontakt 8 whose version cannot be read.
    Machine m;
    m.composant(QStringLiteral("Kontakt 8.component"));
    // An unreadable version shows as "?", the same mark version() returns.
    EXPECT_EQ(trouver(Verifications::toutes(), QStringLiteral("k8"))->detail, QStringLiteral("Found: Kontakt ?."));
}

TEST(Verifications, LogicRowListsTheCopiesInTheSystemsOrder)
{
    struct Case {
        const char* nom;
        QList<std::optional<QString>> versions;   // none: a version that cannot be read
        EtatVerif etat;
        QString detail;
    };
    // When a copy at major 12 or higher exists, older copies are dropped from the detail, as 11.2
    // is in the first case. When no copy qualifies, every copy is listed, "?" included.
    const QList<Case> cases = {
        {"11.2 et 12.0.1", {QStringLiteral("11.2"), QStringLiteral("12.0.1")}, EtatVerif::ok,
         QStringLiteral("Found: Logic Pro 12.0.1.")},
        {"deux bonnes, dans l'ordre du système", {QStringLiteral("13.0"), QStringLiteral("12.1")}, EtatVerif::ok,
         QStringLiteral("Found: Logic Pro 13.0, 12.1.")},
        {"11.2 seule", {QStringLiteral("11.2")}, EtatVerif::bloque,
         QStringLiteral("Only Logic Pro 11.2 found: please update Logic Pro from the App Store.")},
        {"version illisible", {QStringLiteral("11.2"), std::nullopt}, EtatVerif::bloque,
         QStringLiteral("Only Logic Pro 11.2, ? found: please update Logic Pro from the App Store.")},
        {"aucune", {}, EtatVerif::bloque, QStringLiteral("Logic Pro was not found on this Mac.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        Machine m;
        int i = 0;
        for (const std::optional<QString>& v : c.versions)
            m.ajouterLogic(QStringLiteral("Logic Pro %1.app").arg(++i), v);
        const std::optional<Verif> logic = trouver(Verifications::toutes(), QStringLiteral("logic"));
        ASSERT_TRUE(logic.has_value());
        EXPECT_EQ(logic->etat, c.etat);
        EXPECT_EQ(logic->detail, c.detail);
        EXPECT_EQ(logic->titre, QStringLiteral("Logic Pro 12 or later"));
    }
}

TEST(Verifications, MajorNumberReadsASignAndDigitsOnly)
{
    // The cases show the rule: a leading dot is skipped, so ".12" gives 12. Trailing letters, a
    // leading space, a lone sign, an empty text, or a number too large for int all give 0. "-3"
    // keeps its sign.
    const QList<std::pair<QString, int>> cases = {
        {QStringLiteral("12.0.1"), 12}, {QStringLiteral("11.2"), 11}, {QStringLiteral("?"), 0},
        {QStringLiteral("12"), 12},     {QStringLiteral(".12"), 12},  {QStringLiteral("12a"), 0},
        {QString(), 0},                 {QStringLiteral(".."), 0},    {QStringLiteral("+12.1"), 12},
        {QStringLiteral("-3"), -3},     {QStringLiteral(" 12"), 0},   {QStringLiteral("+"), 0},
        {QStringLiteral("99999999999.1"), 0},
    };
    for (const auto& [texte, attendu] : cases)
        EXPECT_EQ(Verifications::majeure(texte), attendu) << texte.toStdString();
}

TEST(Verifications, ApplicationsFolderIsJudgedOnTheResolvedBundle)
{
    struct Case {
        const char* nom;
        std::function<QString(Machine&)> placer;   // answers the bundle's path
        EtatVerif etat;
    };
    // Inside Applications means a real subfolder: "ApplicationsOld" fails although it shares the
    // prefix. Links are judged by where they resolve, so a link in Applications pointing to
    // Downloads fails, and a Desktop link pointing into Applications passes.
    const QList<Case> cases = {
        {"Applications", [](Machine&) { return applicationsPath(QStringLiteral("TesmoraTemplate.app")); }, EtatVerif::ok},
        {"Applications du dossier personnel",
         [](Machine& m) { return m.home.home(QStringLiteral("Applications/TesmoraTemplate.app")); }, EtatVerif::ok},
        {"un sous-dossier d'Applications",
         [](Machine&) { return applicationsPath(QStringLiteral("Musique/TesmoraTemplate.app")); }, EtatVerif::ok},
        {"Téléchargements", [](Machine& m) { return m.home.home(QStringLiteral("Downloads/TesmoraTemplate.app")); },
         EtatVerif::bloque},
        {"un dossier qui commence comme Applications",
         [](Machine&) { return applicationsPath() + QStringLiteral("Old/TesmoraTemplate.app"); }, EtatVerif::bloque},
        {"le dossier de développement",
         [](Machine& m) { return m.home.home(QStringLiteral("Projets/DEV APP HB/TesmoraTemplate.app")); }, EtatVerif::ok},
        {"un lien dans Applications vers ailleurs",
         [](Machine& m) {
             const QString cible = m.home.home(QStringLiteral("Downloads/TesmoraTemplate.app"));
             // The target is created first so that the link resolves to an existing bundle.
             QDir().mkpath(cible);
             const QString lien = applicationsPath(QStringLiteral("TesmoraTemplate.app"));
             QFile::link(cible, lien);
             return lien;
         },
         EtatVerif::bloque},
        {"un lien ailleurs vers Applications",
         [](Machine& m) {
             const QString cible = applicationsPath(QStringLiteral("TesmoraTemplate.app"));
             QDir().mkpath(cible);
             const QString lien = m.home.home(QStringLiteral("Desktop/TesmoraTemplate.app"));
             // The Desktop folder must exist before a link can be made inside it.
             QDir().mkpath(m.home.home(QStringLiteral("Desktop")));
             QFile::link(cible, lien);
             return lien;
         },
         EtatVerif::ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        Machine m;
        // Sets the application's bundle path, which the apps row then judges.
        m.placerApplication(c.placer(m));
        const std::optional<Verif> apps = trouver(Verifications::toutes(), QStringLiteral("apps"));
        ASSERT_TRUE(apps.has_value());
        EXPECT_EQ(apps->etat, c.etat);
    }
}

TEST(Verifications, PatchesAreLookedForBelowTheFolderOnly)
{
    struct Case {
        const char* nom;
        QStringList fichiers;   // below the Instrument folder
        EtatVerif etat;
    };
    // Any entry whose name ends in lower-case .patch counts, whether folder or file. Entries below
    // a folder named exactly _to_delete, and entries that start with a dot or sit below a dot
    // folder, do not count.
    const QList<Case> cases = {
        {"rien", {}, EtatVerif::conseil},
        {"un patch", {QStringLiteral("Cordes/Violons.patch/#Root.cst")}, EtatVerif::ok},
        {"seulement sous _to_delete", {QStringLiteral("_to_delete/Violons.patch/#Root.cst"),
                                       QStringLiteral("Cordes/_to_delete/Altos.patch/#Root.cst")},
         EtatVerif::conseil},
        {"seulement caché", {QStringLiteral(".Violons.patch/#Root.cst"), QStringLiteral(".cache/Altos.patch/#Root.cst")},
         EtatVerif::conseil},
        {"l'extension dans une autre casse", {QStringLiteral("Violons.PATCH/#Root.cst")}, EtatVerif::conseil},
        {"un fichier .patch", {QStringLiteral("Bois/Flûte.patch")}, EtatVerif::ok},
        {"_to_delete ailleurs dans le nom", {QStringLiteral("_to_delete_pas/Cor.patch/#Root.cst")}, EtatVerif::ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        Machine m;
        for (const QString& f : c.fichiers)
            m.home.write(QStringLiteral("home/Music/Audio Music Apps/Patches/Instrument/") + f, "x");
        const std::optional<Verif> patches = trouver(Verifications::toutes(), QStringLiteral("patches"));
        ASSERT_TRUE(patches.has_value());
        EXPECT_EQ(patches->etat, c.etat);
        // The patches row has neither a button nor an action, whatever its state.
        EXPECT_FALSE(patches->bouton.has_value());
        EXPECT_FALSE(static_cast<bool>(patches->action));
    }
}

TEST(Verifications, TheWalkFollowsNoLinkToAFolder)
{
    Machine m;
    const QString dossier = m.home.home(QStringLiteral("Music/Audio Music Apps/Patches/Instrument"));
    QDir().mkpath(dossier);
    // A patch reached only through a link, and a link loop: neither is walked.
    m.home.write(QStringLiteral("ailleurs/Cor.patch/#Root.cst"), "x");
    // Lien points to a folder outside the walked one that holds a patch.
    QFile::link(joinPath(m.home.base(), QStringLiteral("ailleurs")), joinPath(dossier, QStringLiteral("Lien")));
    // Boucle points back at the walked folder itself, so following it would recurse without end.
    QFile::link(dossier, joinPath(dossier, QStringLiteral("Boucle")));
    EXPECT_FALSE(Verifications::contient(dossier, QStringLiteral(".patch")));
    // A missing folder holds nothing.
    EXPECT_FALSE(Verifications::contient(m.home.home(QStringLiteral("absent")), QStringLiteral(".patch")));
    // A link itself still counts by its own name.
    QFile::link(joinPath(m.home.base(), QStringLiteral("ailleurs/Cor.patch")), joinPath(dossier, QStringLiteral("Cor.patch")));
    // A link named Cor.patch is found by its own name, although its target is reached only through
    // a link.
    EXPECT_TRUE(Verifications::contient(dossier, QStringLiteral(".patch")));
}

TEST(Verifications, DeckBuildChecksArticulationSets)
{
    Machine m;
    // The Deck identifier gives a different set of rows: no k8, kdev or patches rows, an art row
    // after logic, and texts that name Deck.
    m.placerApplication(m.home.home(QStringLiteral("Downloads/TesmoraDeck.app")), QStringLiteral("com.brenvale.tesmoradeck"));
    QList<Verif> verifs = Verifications::toutes();
    EXPECT_EQ(ids(verifs), (QStringList{QStringLiteral("apps"), QStringLiteral("ax"), QStringLiteral("ecran"),
                                        QStringLiteral("logic"), QStringLiteral("art")}));
    const std::optional<Verif> art = trouver(verifs, QStringLiteral("art"));
    EXPECT_EQ(art->etat, EtatVerif::conseil);
    EXPECT_EQ(art->titre, QStringLiteral("Articulation sets"));
    EXPECT_EQ(trouver(verifs, QStringLiteral("ecran"))->detail,
              QStringLiteral("Recommended: lets Deck capture plugin thumbnails and read some instrument windows."));
    EXPECT_EQ(trouver(verifs, QStringLiteral("apps"))->detail,
              QStringLiteral("Drag TesmoraDeck into Applications, then open it from there. Otherwise macOS can forget its "
                             "permissions at each launch."));
    EXPECT_EQ(trouver(verifs, QStringLiteral("ax"))->detail,
              QStringLiteral("Required to read and drive Logic Pro. In System Settings › Privacy & Security › Accessibility, "
                             "switch on TesmoraDeck."));

    // A set under _to_delete does not count; one elsewhere does.
    m.home.write(QStringLiteral("home/Music/Audio Music Apps/Articulation Settings/_to_delete/Cordes.plist"), "x");
    EXPECT_EQ(trouver(Verifications::toutes(), QStringLiteral("art"))->etat, EtatVerif::conseil);
    m.home.write(QStringLiteral("home/Music/Audio Music Apps/Articulation Settings/Art Conductor/Cordes.plist"), "x");
    verifs = Verifications::toutes();
    EXPECT_EQ(trouver(verifs, QStringLiteral("art"))->etat, EtatVerif::ok);
    EXPECT_EQ(trouver(verifs, QStringLiteral("art"))->detail, QStringLiteral("Articulation sets found."));
    EXPECT_FALSE(trouver(verifs, QStringLiteral("patches")).has_value());
}

TEST(Verifications, ButtonsShowExactlyInTheStatesThatCanBeFixed)
{
    // Every check failing, then every check satisfied.
    Machine rien;
    // Even the failing machine has a Kontakt 8, so that the k8 and kdev rows appear.
    rien.composant(QStringLiteral("Kontakt 8.component"), QStringLiteral("8.1"));
    const QList<Verif> echecs = Verifications::toutes();
    Machine tout;
    tout.toutPret();
    // Computed while both machines exist; the all-ok expectations show that the state read is the
    // later machine's.
    const QList<Verif> reussites = Verifications::toutes();

    const QStringList avecAction{QStringLiteral("apps"), QStringLiteral("ax"), QStringLiteral("ecran"),
                                 QStringLiteral("logic"), QStringLiteral("kdev")};
    for (const QList<Verif>* liste : {&echecs, &reussites}) {
        for (const Verif& v : *liste) {
            SCOPED_TRACE(v.id.toStdString() + " " + nomEtat(v.etat));
            // The same five rows carry an action in both lists, even when they are ok.
            EXPECT_EQ(static_cast<bool>(v.action), avecAction.contains(v.id));
            // A button shows exactly when a row is not ok, except k8 and patches, which never get
            // one; aUnBouton() must agree with bouton.
            const bool bouton = v.id != u"k8" && v.id != u"patches" && v.etat != EtatVerif::ok;
            EXPECT_EQ(v.bouton.has_value(), bouton);
            EXPECT_EQ(v.aUnBouton(), bouton);
        }
    }
    const auto etats = [](const QList<Verif>& l) {
        QStringList out;
        for (const Verif& v : l)
            out << v.id + u'=' + QString::fromUtf8(nomEtat(v.etat));
        return out;
    };
    // k8 is ok on the failing machine because a Kontakt 8 is installed, while kdev stays conseil
    // because no answer has been seen.
    EXPECT_EQ(etats(echecs), (QStringList{"apps=bloque", "ax=bloque", "ecran=conseil", "logic=bloque", "k8=ok",
                                          "kdev=conseil", "patches=conseil"}));
    EXPECT_EQ(etats(reussites), (QStringList{"apps=ok", "ax=ok", "ecran=ok", "logic=ok", "k8=ok", "kdev=ok", "patches=ok"}));
    // Three blocking rows (apps, ax, logic) and three advice rows (ecran, kdev, patches); an empty
    // list counts zero.
    EXPECT_EQ(Verifications::bloquants(echecs), 3);
    EXPECT_EQ(Verifications::conseils(echecs), 3);
    EXPECT_EQ(Verifications::bloquants(reussites), 0);
    EXPECT_EQ(Verifications::conseils(reussites), 0);
    EXPECT_EQ(Verifications::bloquants({}), 0);
}

TEST(Verifications, RowTextsInEachLanguage)
{
    struct Case {
        const char* code;
        QString titre, detail, bouton, detailOk;
    };
    const QList<Case> cases = {
        {"en", QStringLiteral("Accessibility permission"),
         QStringLiteral("Required to read and drive Logic Pro. In System Settings › Privacy & Security › Accessibility, "
                        "switch on TesmoraTemplate."),
         QStringLiteral("Open Accessibility settings"),
         QStringLiteral("Granted: TesmoraTemplate can read and drive Logic Pro.")},
        {"fr", QStringLiteral("Autorisation Accessibilité"),
         QStringLiteral("Obligatoire pour lire et piloter Logic Pro. Dans Réglages Système › Confidentialité et sécurité › "
                        "Accessibilité, activez TesmoraTemplate."),
         QStringLiteral("Ouvrir les réglages Accessibilité"),
         QStringLiteral("Accordée : TesmoraTemplate peut lire et piloter Logic Pro.")},
        {"es", QStringLiteral("Permiso de Accesibilidad"),
         QStringLiteral("Obligatorio para leer y controlar Logic Pro. En Ajustes del Sistema › Privacidad y seguridad › "
                        "Accesibilidad, active TesmoraTemplate."),
         QStringLiteral("Abrir ajustes de Accesibilidad"),
         QStringLiteral("Concedido: TesmoraTemplate puede leer y controlar Logic Pro.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Machine m;
        // vkLang is set after the Machine is built, so the case's language applies to this case.
        Defaults::setValue(QStringLiteral("vkLang"), QString::fromUtf8(c.code));
        const std::optional<Verif> ax = trouver(Verifications::toutes(), QStringLiteral("ax"));
        EXPECT_EQ(ax->titre, c.titre);
        EXPECT_EQ(ax->detail, c.detail);
        EXPECT_EQ(ax->bouton, c.bouton);
        // Granting trust changes the detail checked next, still in the same language.
        m.accessibilite.confiance = true;
        EXPECT_EQ(trouver(Verifications::toutes(), QStringLiteral("ax"))->detail, c.detailOk);
    }
    // The texts with a value, in French: Logic found, and the older Kontakt.
    Machine m;
    Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr"));
    m.ajouterLogic(QStringLiteral("Logic Pro.app"), QStringLiteral("11.2"));
    m.composant(QStringLiteral("Kontakt 7.component"));
    const QList<Verif> verifs = Verifications::toutes();
    EXPECT_EQ(trouver(verifs, QStringLiteral("logic"))->detail,
              QStringLiteral("Seulement Logic Pro 11.2 : mettez Logic Pro à jour depuis l’App Store."));
    EXPECT_EQ(trouver(verifs, QStringLiteral("k8"))->detail,
              QStringLiteral("Seul un ancien Kontakt est installé (Kontakt 7). Kontakt 8 ou plus récent est conseillé pour "
                             "les banques Kontakt."));
    EXPECT_EQ(trouver(verifs, QStringLiteral("ecran"))->detail,
              QStringLiteral("Conseillée : permet à Template de lire certaines fenêtres d’instruments quand il crée des "
                             "patches dans Logic."));
}

TEST(Verifications, ActionsGoThroughTheWorkspace)
{
    Machine m;
    // A Kontakt 8 is installed so that the kdev row and its action exist.
    m.composant(QStringLiteral("Kontakt 8.component"), QStringLiteral("8.1"));
    // The expected reveal line shows that a fresh Machine's application sits in the home's
    // Downloads folder.
    const QString bundle = m.home.home(QStringLiteral("Downloads/TesmoraTemplate.app"));
    const QList<Verif> verifs = Verifications::toutes();
    struct Case {
        QString id;
        QStringList journal;
    };
    // apps reveals the bundle and then opens the Applications folder, in that order; every other
    // row opens one URL.
    const QList<Case> cases = {
        {QStringLiteral("apps"),
         {QStringLiteral("reveal ") + bundle, QStringLiteral("open ") + QUrl::fromLocalFile(applicationsPath()).toString()}},
        {QStringLiteral("ax"), {QStringLiteral("open x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility")}},
        {QStringLiteral("ecran"), {QStringLiteral("open x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture")}},
        {QStringLiteral("logic"), {QStringLiteral("open ") + Adresses::kAppStoreLogicParDefaut}},
        {QStringLiteral("kdev"), {QStringLiteral("open ") + Adresses::kManuelKontaktParDefaut}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        m.bureau.journal.clear();
        m.accessibilite.demandes.clear();
        trouver(verifs, c.id)->action();
        EXPECT_EQ(m.bureau.journal, c.journal);
    }
    // The permissions are asked for with the system's own prompt.
    m.accessibilite.demandes.clear();
    m.ecran.demandes = 0;
    trouver(verifs, QStringLiteral("ax"))->action();
    // The ax action asks once with true, the prompting form.
    EXPECT_EQ(m.accessibilite.demandes, QList<bool>{true});
    trouver(verifs, QStringLiteral("ecran"))->action();
    EXPECT_EQ(m.ecran.demandes, 1);
    // The checks themselves never prompt.
    m.accessibilite.demandes.clear();
    Verifications::toutes();
    // toutes() asks accessibility once with false, so it does not prompt, and leaves the screen
    // request count unchanged.
    EXPECT_EQ(m.accessibilite.demandes, QList<bool>{false});
    EXPECT_EQ(m.ecran.demandes, 1);

    // The addresses are user defaults; a text that is not a URL opens nothing.
    Defaults::setValue(Adresses::kCleAppStoreLogic, QStringLiteral("  macappstore://apps.exemple/logic  "));
    Defaults::setValue(Adresses::kCleManuelKontakt, QStringLiteral("pas une adresse"));
    m.bureau.journal.clear();
    // The rows are built again so that they see the new defaults.
    const QList<Verif> apres = Verifications::toutes();
    trouver(apres, QStringLiteral("logic"))->action();
    trouver(apres, QStringLiteral("kdev"))->action();
    EXPECT_EQ(m.bureau.journal, QStringList{QStringLiteral("open macappstore://apps.exemple/logic")});
    m.bureau.journal.clear();
    // A pane name that does not form a URL makes reglages() open nothing.
    Verifications::reglages(QStringLiteral("Privacy Accessibility%%"));
    EXPECT_TRUE(m.bureau.journal.isEmpty());
}

TEST(Verifications, KontaktAnswerSeenOnceStaysSeen)
{
    // A reponse.txt in either folder counts as Kontakt's answer.
    for (const QString& dossier : {QStringLiteral("Music/TesmoraTemplate/capture"), QStringLiteral("Music/TesmoraDeck")}) {
        SCOPED_TRACE(dossier.toStdString());
        Machine m;
        m.composant(QStringLiteral("Kontakt 8.component"), QStringLiteral("8.1"));
        EXPECT_FALSE(Verifications::luaVu());
        EXPECT_EQ(trouver(Verifications::toutes(), QStringLiteral("kdev"))->etat, EtatVerif::conseil);
        // The bridge's own answer file is not what the check looks for.
        m.home.write(QStringLiteral("home/Music/TesmoraTemplate/capture/charge.txt"), "x\nok\nViolon");
        EXPECT_FALSE(Verifications::luaVu());

        const QString reponse = m.home.write(QStringLiteral("home/") + dossier + QStringLiteral("/reponse.txt"), "ok");
        const Verif kdev = *trouver(Verifications::toutes(), QStringLiteral("kdev"));
        EXPECT_EQ(kdev.etat, EtatVerif::ok);
        EXPECT_EQ(kdev.detail, QStringLiteral("Kontakt already answered TesmoraTemplate: everything is ready."));
        EXPECT_FALSE(kdev.aUnBouton());
        // Seeing the answer stores vkKontaktLuaOK as true, which is why the row stays ok after the
        // file is removed.
        EXPECT_TRUE(Defaults::boolValue(QStringLiteral("vkKontaktLuaOK"), false));
        QFile::remove(reponse);
        EXPECT_EQ(trouver(Verifications::toutes(), QStringLiteral("kdev"))->etat, EtatVerif::ok);
    }
    Machine m;
    // The check reads the same key that LogicCapturer uses.
    EXPECT_EQ(Verifications::cleLuaOK(), LogicCapturer::kCleLuaOK);
    // The key alone, with no answer file, is enough for luaVu().
    Defaults::setValue(QStringLiteral("vkKontaktLuaOK"), true);
    EXPECT_TRUE(Verifications::luaVu());
}

TEST(Verifications, VersionOfABundle)
{
    Machine m;
    EXPECT_EQ(Verifications::version(m.bundle(QStringLiteral("A.app"), QStringLiteral("1.2.3"), QStringLiteral("a"))),
              QStringLiteral("1.2.3"));
    // With no version key, no Info.plist is written, and this reads as "?", the same as a missing
    // bundle.
    EXPECT_EQ(Verifications::version(m.bundle(QStringLiteral("B.app"), std::nullopt, QStringLiteral("b"))), QStringLiteral("?"));
    EXPECT_EQ(Verifications::version(applicationsPath(QStringLiteral("Absent.app"))), QStringLiteral("?"));
    // A version that is not a text.
    const QString c = applicationsPath(QStringLiteral("C.app"));
    QDir().mkpath(joinPath(c, QStringLiteral("Contents")));
    // A number stored under the key is not accepted as a version, so the result is "?".
    Plist::writeFile(joinPath(c, QStringLiteral("Contents/Info.plist")),
                     QVariantMap{{QStringLiteral("CFBundleShortVersionString"), 12}}, Plist::Format::Xml);
    EXPECT_EQ(Verifications::version(c), QStringLiteral("?"));
}
