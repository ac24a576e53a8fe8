// The Kontakt rows of the quick-patches page offscreen, on a controller filled by
// fakes: the old-format bank panel's ticks, its three kinds of button and what they
// hand to the old-format route, stale ticks, the buttons during other runs, and
// the open-format row's grid and button.

#include "faux.h"

#include "quickpatches/view/deleguerangees.h"
#include "quickpatches/view/modelerangees.h"
#include "quickpatches/view/synthesvue.h"
#include "quickpatches/view/vueanciens.h"
#include "quickpatches/view/vuedetail.h"

#include <QHelpEvent>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>

using faux::noms;
using faux::u8;
using PageSynthes::Action;

namespace {

QList<InstrumentDisque> banque(const QString& editeur, const QString& nom, int n)
{
    QList<InstrumentDisque> out;
    for (int i = 0; i < n; ++i)
        out << faux::instrument(QStringLiteral("%1 %2").arg(nom).arg(i), u8("Kontakt"), nom, editeur);
    return out;
}

// A page shown on the scene's controller, its detection made.
struct Page {
    explicit Page(faux::Scene& sc)
        : scene(sc)
        , vue(sc.env.etat.get(), sc.env.disques.get())
    {
        vue.resize(1300, 900);
        vue.show();
        sc.env.attendre();
        vue.rafraichir();
    }

    // Lets queued redraws and clicks settle.
    void rafraichir()
    {
        QCoreApplication::processEvents();
        vue.rafraichir();
    }

    // The outer list's row of that item.
    const ModeleRangees::Entree& entree(const QString& id) const
    {
        return vue.modele()->entree(vue.modele()->ligne(id));
    }
    void cliquerBoutonRangee(const QString& id)
    {
        QListView& liste = *vue.liste();
        const QRect r = liste.visualRect(vue.modele()->index(vue.modele()->ligne(id)));
        const DelegueRangees::Disposition d =
            DelegueRangees::disposition(QRect(r.topLeft(), QSize(r.width(), DelegueRangees::kHauteurLigne)), entree(id));
        ASSERT_FALSE(d.bouton.isEmpty()) << id.toStdString();
        QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, d.bouton.center());
        rafraichir();
    }

    VueAnciens& panneau() const { return *vue.anciens(); }
    const PageSynthes::LigneBanque& ligne(const QString& cle) const
    {
        return panneau().modele()->ligne(panneau().modele()->rang(cle));
    }
    DelegueBanquesAnciennes::Disposition disposition(const QString& cle) const
    {
        const ModeleBanquesAnciennes& m = *panneau().modele();
        return DelegueBanquesAnciennes::disposition(panneau().liste()->visualRect(m.index(m.rang(cle))), ligne(cle));
    }
    void cliquerBanque(const QPoint& p)
    {
        QTest::mouseClick(panneau().liste()->viewport(), Qt::LeftButton, {}, p);
        rafraichir();
    }
    void cocher(const QString& cle) { cliquerBanque(disposition(cle).coche.center()); }
    void creerBanque(const QString& cle) { cliquerBanque(disposition(cle).bouton.center()); }
    void cliquer(QAbstractButton* bouton)
    {
        QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
        rafraichir();
    }

    faux::Scene& scene;
    SynthesVue vue;
};

} // namespace

TEST(VueAnciens, TicksAndTheThreeButtonsHandTheirBanksToTheOldFormatRoute)
{
    faux::Scene sc;
    Page page(sc);
    EtatSynthes& s = sc.etat();
    faux::Services& services = sc.env.services;
    services.integre = true; // the hosted route: each press is one batch, recorded
    const QList<InstrumentDisque> alpha = banque(u8("acme"), u8("Alpha"), 2);
    const QList<InstrumentDisque> brass = banque(u8("Acme"), u8("Brass"), 3);
    const QList<InstrumentDisque> winds = banque(u8("Zed"), u8("Winds"), 1);
    s.setKontaktAnciens(brass + winds + alpha);
    s.setAnciensRestants(brass + winds + alpha);
    s.setKontakt8(true);
    page.rafraichir();

    // The row's title opens the panel: one checkable line per bank, in key order.
    page.vue.titre(u8("kontaktAncien"));
    ASSERT_NE(page.vue.anciens(), nullptr);
    ModeleBanquesAnciennes& m = *page.panneau().modele();
    ASSERT_EQ(m.rowCount(), 3);
    QStringList cles;
    for (int i = 0; i < m.rowCount(); ++i) {
        cles << m.data(m.index(i), ModeleBanquesAnciennes::CleRole).toString();
        EXPECT_TRUE(m.flags(m.index(i)).testFlag(Qt::ItemIsUserCheckable));
        EXPECT_EQ(m.data(m.index(i), Qt::CheckStateRole), Qt::Unchecked);
    }
    EXPECT_EQ(cles, (QStringList{u8("acme · Alpha"), u8("Acme · Brass"), u8("Zed · Winds")}));
    EXPECT_TRUE(page.panneau().toutDecocher()->isHidden());
    EXPECT_TRUE(page.panneau().creerSelection()->isHidden());
    // The list region makes room for the whole panel.
    EXPECT_EQ(page.entree(u8("detail/kontaktAncien")).hauteurDetail, page.panneau().hauteurPour(page.panneau().width()));
    EXPECT_GE(page.panneau().liste()->height(), ListeBanquesAnciennes::hauteurPour(3));

    // A bank's button tells what a press does.
    const QPoint bouton = page.disposition(u8("acme · Alpha")).bouton.center();
    QHelpEvent aide(QEvent::ToolTip, bouton, page.panneau().liste()->viewport()->mapToGlobal(bouton));
    QCoreApplication::sendEvent(page.panneau().liste()->viewport(), &aide);
    EXPECT_EQ(QToolTip::text(), u8("Kontakt 8 s’ouvre dans Template et crée les patches tout seul."));
    QToolTip::hideText();

    // A tick shows the header's buttons with the selection's count.
    page.cocher(u8("Zed · Winds"));
    EXPECT_EQ(page.vue.selectionAnciens(), QSet<QString>{u8("Zed · Winds")});
    EXPECT_EQ(m.data(m.index(2), Qt::CheckStateRole), Qt::Checked);
    EXPECT_FALSE(page.panneau().toutDecocher()->isHidden());
    EXPECT_EQ(page.panneau().creerSelection()->text(), u8("Créer la sélection (1)"));

    // A bank's button makes that bank alone.
    page.creerBanque(u8("Zed · Winds"));
    ASSERT_EQ(services.lots.size(), 1);
    EXPECT_EQ(noms(services.lots.last()), noms(winds));
    sc.env.attendre();
    page.rafraichir();

    // Made, the bank keeps its line with the green mark and no tick box; its tick
    // stays in the page's state but no longer counts, so the header shows neither
    // button.
    EXPECT_EQ(page.ligne(u8("Zed · Winds")).restants, 0);
    EXPECT_FALSE(m.flags(m.index(2)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(m.data(m.index(2), Qt::CheckStateRole).isValid());
    EXPECT_EQ(page.ligne(u8("Zed · Winds")).action.texte, u8("Tous créés"));
    EXPECT_TRUE(page.vue.selectionAnciens().contains(u8("Zed · Winds")));
    EXPECT_TRUE(page.panneau().toutDecocher()->isHidden());
    EXPECT_TRUE(page.panneau().creerSelection()->isHidden());
    // Its tick box is gone: a click there ticks nothing.
    page.cocher(u8("Zed · Winds"));
    EXPECT_EQ(page.vue.selectionAnciens(), QSet<QString>{u8("Zed · Winds")});

    // The selection's button makes the ticked banks that remain.
    page.cocher(u8("acme · Alpha"));
    EXPECT_EQ(page.panneau().creerSelection()->text(), u8("Créer la sélection (2)"));
    page.cliquer(page.panneau().creerSelection());
    ASSERT_EQ(services.lots.size(), 2);
    EXPECT_EQ(noms(services.lots.last()), noms(alpha));
    sc.env.attendre();
    page.rafraichir();

    // "Tout décocher" clears every tick, the stale ones too.
    page.cocher(u8("Acme · Brass"));
    EXPECT_EQ(page.vue.selectionAnciens(),
              (QSet<QString>{u8("Zed · Winds"), u8("acme · Alpha"), u8("Acme · Brass")}));
    page.cliquer(page.panneau().toutDecocher());
    EXPECT_TRUE(page.vue.selectionAnciens().isEmpty());
    EXPECT_EQ(m.data(m.index(1), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_TRUE(page.panneau().creerSelection()->isHidden());

    // The row's button makes every remaining instrument.
    const ModeleRangees::Entree& rangee = page.entree(u8("rangee/kontaktAncien"));
    EXPECT_EQ(rangee.anatomie.action.texte, u8("Créer 3 patch(es)"));
    page.cliquerBoutonRangee(u8("rangee/kontaktAncien"));
    ASSERT_EQ(services.lots.size(), 3);
    EXPECT_EQ(noms(services.lots.last()), noms(brass));
    sc.env.attendre();
    page.rafraichir();
    EXPECT_EQ(page.entree(u8("rangee/kontaktAncien")).anatomie.action, PageSynthes::toutCree());
    EXPECT_EQ(page.entree(u8("rangee/kontaktAncien")).anatomie.resultat, s.bilan().value(u8("ancien")));
    EXPECT_FALSE(page.entree(u8("rangee/kontaktAncien")).anatomie.resultat.isEmpty());

    // With the hide box ticked, the panel lists no finished bank.
    page.vue.setCacherCrees(true);
    s.setAnciensRestants(brass.mid(0, 1));
    page.rafraichir();
    EXPECT_EQ(page.panneau().modele()->rowCount(), 1);
}

TEST(VueAnciens, EveryKontaktButtonWaitsForTheRunsOfThePage)
{
    faux::Scene sc;
    Page page(sc);
    EtatSynthes& s = sc.etat();
    sc.env.services.integre = true;
    const QList<InstrumentDisque> ouverts = banque(u8("Acme"), u8("Open"), 2);
    const QList<InstrumentDisque> anciens = banque(u8("Acme"), u8("Old"), 2);
    s.setKontakt(ouverts);
    s.setKontaktRestants(ouverts);
    s.setKontaktAnciens(anciens);
    s.setAnciensRestants(anciens);
    s.setKontakt8(true);
    page.vue.basculerEditeur(u8("Native Instruments"));
    page.vue.titre(u8("kontaktAncien"));
    page.cocher(u8("Acme · Old"));
    ASSERT_FALSE(page.panneau().creerSelection()->isHidden());

    const NKS::Banque nks = faux::banqueNKS(u8("Pads"), {u8("A")});
    struct Cas {
        const char* nom;
        std::function<void(bool)> etat;
    };
    const Cas cas[] = {
        {"a player", [&](bool oui) { s.setEnCours(oui ? std::optional(Synthes::Lecteur::serum) : std::nullopt); }},
        {"SINE", [&](bool oui) { s.setSineEnCours(oui); }},
        {"an NKS bank", [&](bool oui) { s.setNksEnCours(oui ? std::optional(nks.id()) : std::nullopt); }},
        {"the direct Kontakt run", [&](bool oui) { s.setKontaktEnCours(oui); }},
        {"an old-format run", [&](bool oui) { s.setResaveEnCours(oui); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.etat(true);
        page.rafraichir();
        const Action& direct = page.entree(u8("rangee/kontakt")).anatomie.action;
        const Action& ancien = page.entree(u8("rangee/kontaktAncien")).anatomie.action;
        if (direct.genre == Action::Genre::bouton) {
            EXPECT_FALSE(direct.actif);
        }
        if (ancien.genre == Action::Genre::bouton) {
            EXPECT_FALSE(ancien.actif);
        }
        EXPECT_FALSE(page.panneau().creerSelection()->isEnabled());
        EXPECT_FALSE(page.ligne(u8("Acme · Old")).action.actif);

        // Pressed anyway, nothing starts.
        page.creerBanque(u8("Acme · Old"));
        page.cliquer(page.panneau().creerSelection());
        if (ancien.genre == Action::Genre::bouton)
            page.cliquerBoutonRangee(u8("rangee/kontaktAncien"));
        EXPECT_TRUE(sc.env.services.lots.isEmpty());
        EXPECT_TRUE(sc.env.dialogues.alertes.isEmpty());
        c.etat(false);
    }
    page.rafraichir();
    EXPECT_TRUE(page.panneau().creerSelection()->isEnabled());

    // During a resave the old-format row shows its step; the direct row's button
    // stays disabled.
    s.setResaveEnCours(true);
    s.setResaveEtape(u8("Kontakt ré-enregistre Old"));
    s.setProgression({1, 2});
    page.rafraichir();
    const Action& etape = page.entree(u8("rangee/kontaktAncien")).anatomie.action;
    EXPECT_EQ(etape.genre, Action::Genre::progression);
    EXPECT_EQ(etape.texte, u8("Kontakt ré-enregistre Old"));
    const DelegueRangees::Disposition d = DelegueRangees::disposition(
        QRect(0, 0, page.vue.liste()->viewport()->width(), DelegueRangees::kHauteurLigne),
        page.entree(u8("rangee/kontaktAncien")));
    EXPECT_FALSE(d.barre.isEmpty());
    EXPECT_GT(d.texteAction.width(), 0);
    EXPECT_EQ(page.entree(u8("rangee/kontakt")).anatomie.action, PageSynthes::bouton(2, false));
    s.setResaveEnCours(false);
    page.rafraichir();

    // The old-format button's warning and its help.
    const QString aide = u8("Kontakt 8 s’ouvre dans Template et crée les patches tout seul.");
    const ModeleRangees::Entree& rangee = page.entree(u8("rangee/kontaktAncien"));
    EXPECT_EQ(rangee.anatomie.action.note, u8("Kontakt 8 dans Template · quelques secondes par son"));
    const QRect r = page.vue.liste()->visualRect(page.vue.modele()->index(page.vue.modele()->ligne(u8("rangee/kontaktAncien"))));
    const DelegueRangees::Disposition dr =
        DelegueRangees::disposition(QRect(r.topLeft(), QSize(r.width(), DelegueRangees::kHauteurLigne)), rangee);
    ASSERT_FALSE(dr.note.isEmpty());
    EXPECT_LT(dr.note.right(), dr.bouton.left());
    for (const QPoint& p : {dr.note.center(), dr.bouton.center()}) {
        QHelpEvent evenement(QEvent::ToolTip, p, page.vue.liste()->viewport()->mapToGlobal(p));
        QCoreApplication::sendEvent(page.vue.liste()->viewport(), &evenement);
        EXPECT_EQ(QToolTip::text(), aide);
        QToolTip::hideText();
    }

    // The open-format row: its grid, then its button starts the direct run.
    page.vue.titre(u8("kontakt"));
    ASSERT_NE(page.vue.detail(), nullptr);
    EXPECT_EQ(page.vue.detail()->sections().first().total, 2);
    page.cliquerBoutonRangee(u8("rangee/kontakt"));
    sc.env.attendre();
    page.rafraichir();
    EXPECT_EQ(s.bilan().value(u8("kontakt")), u8("2 patch(es) créé(s)"));
    EXPECT_TRUE(s.kontaktRestants().isEmpty());
    EXPECT_EQ(page.entree(u8("rangee/kontakt")).anatomie.action, PageSynthes::toutCree());
    ASSERT_NE(page.vue.detail(), nullptr);
    EXPECT_EQ(page.vue.detail()->sections().first().titre, u8("Déjà faits (2)"));
}

TEST(VueAnciens, HundredsOfBanksDrawOnlyTheLinesInView)
{
    faux::Scene sc;
    Page page(sc);
    EtatSynthes& s = sc.etat();
    QList<InstrumentDisque> anciens;
    for (int b = 0; b < 400; ++b)
        anciens << banque(u8("Acme"), QStringLiteral("Bank %1").arg(b, 3, 10, QLatin1Char('0')), 2);
    s.setKontaktAnciens(anciens);
    s.setAnciensRestants(anciens);
    s.setKontakt8(true);
    page.rafraichir();
    page.vue.titre(u8("kontaktAncien"));
    ASSERT_EQ(page.panneau().modele()->rowCount(), 400);

    // The list region stops at its height and scrolls; the panel inside it is as
    // tall as its 400 lines, of which only those in view are drawn.
    EXPECT_EQ(page.vue.liste()->height(), SynthesVue::kHauteurListeOuverte);
    EXPECT_GE(page.panneau().height(), ListeBanquesAnciennes::hauteurPour(400));
    page.panneau().delegue()->lignesPeintes();
    page.vue.liste()->viewport()->repaint();
    QCoreApplication::processEvents();
    const int peintes = page.panneau().delegue()->lignesPeintes();
    EXPECT_GT(peintes, 0);
    EXPECT_LT(peintes, 30);

    // Scrolled to the end, the last lines are drawn.
    page.vue.liste()->verticalScrollBar()->setValue(page.vue.liste()->verticalScrollBar()->maximum());
    page.vue.liste()->viewport()->repaint();
    QCoreApplication::processEvents();
    EXPECT_GT(page.panneau().delegue()->lignesPeintes(), 0);
    EXPECT_LT(page.panneau().liste()->mapTo(page.vue.liste()->viewport(),
                                            page.panneau().liste()->visualRect(page.panneau().modele()->index(399)).topLeft())
                  .y(),
              page.vue.liste()->viewport()->height());
}
