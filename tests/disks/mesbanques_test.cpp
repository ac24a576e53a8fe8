// The banks window, offscreen: its states, folding, ticks and the 400-line limit.

#include "disks/etatdisques.h"
#include "disks/view/boutoncapsule.h"
#include "disks/view/deleguebanques.h"
#include "disks/view/mesbanquesview.h"
#include "disks/view/modelebanques.h"
#include "disquestest.h"
#include "library/bibliotheque.h"
#include "platform/roots.h"
#include "support/temphome.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using tt::test::instrument;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Builds n instruments named "<nom> 1" to "<nom> n". Families cycle by i mod the list size, and
// only the first instrument is flagged, so each bank shows one fingerprint.
QList<InstrumentDisque> banque(const QString& nom, int n, const QString& editeur = u8("Acme"),
                               const QString& lecteur = u8("Kontakt"), const QStringList& familles = {})
{
    QList<InstrumentDisque> out;
    for (int i = 0; i < n; ++i) {
        out << instrument(QStringLiteral("%1 %2").arg(nom).arg(i + 1), nom, editeur, lecteur,
                          familles.isEmpty() ? QString() : familles.at(i % familles.size()), i == 0);
    }
    return out;
}

// A home, a disk index and the state that reads it.
struct Banc {
    // Declared before etat, home is built first and destroyed last, so the state always sees the
    // scratch home.
    tt::test::TempHome home;
    std::unique_ptr<EtatDisques> etat;

    explicit Banc(const QList<InstrumentDisque>& index = {})
    {
        // An empty index is not written, leaving no index file: the state before any scan.
        if (!index.isEmpty())
            Disques::enregistrer(index);
        etat = std::make_unique<EtatDisques>();
    }
};

QListView* liste(const MesBanquesView& v) { return v.findChild<QListView*>(u8("liste")); }

bool visible(const MesBanquesView& v, const char* nom)
{
    const QWidget* w = v.findChild<QWidget*>(u8(nom));
    // isVisibleTo judges the child relative to the window, whether or not the window is on screen;
    // a missing child counts as hidden.
    return w && w->isVisibleTo(&v);
}

QString texte(const MesBanquesView& v, const char* nom)
{
    return v.findChild<QLabel*>(u8(nom))->text();
}

// Goes through the model's current row for the id, so clicks follow rows shifted by unfolding.
QRect rangee(const MesBanquesView& v, const QString& id)
{
    QListView* l = liste(v);
    return l->visualRect(v.modele()->index(v.modele()->rangee(id)));
}

void cliquer(const MesBanquesView& v, const QPoint& p)
{
    QTest::mouseClick(liste(v)->viewport(), Qt::LeftButton, {}, p);
}

void deplier(const MesBanquesView& v, const QString& id)
{
    // Presses right of the row centre, on the row body, unlike cocher, which presses the tick zone
    // the delegate computes.
    cliquer(v, rangee(v, id).center() + QPoint(60, 0));
}

void cocher(const MesBanquesView& v, const QString& id)
{
    cliquer(v, DelegueBanques::zoneCoche(rangee(v, id)).center());
}

QString id(const char* banque, const char* editeur = "Acme", const char* lecteur = "Kontakt")
{
    // Uses the same tab-joined player, vendor, bank order as BanqueDisque::id; the defaults match
    // banks made by banque().
    return u8(lecteur) + u'\t' + u8(editeur) + u'\t' + u8(banque);
}

} // namespace

TEST(MesBanques, BeforeAnyScan)
{
    Banc b;
    // With the first flag set the view has no close button; with it clear, as in OnItsOwn, it has
    // one and no ticks.
    MesBanquesView v(true, [](const QList<Patch>&) {}, false, nullptr, b.etat.get());
    v.resize(900, 700);
    v.show();
    // With no index only the empty-state panel shows, and there is no bar since nothing is ticked.
    EXPECT_TRUE(visible(v, "vide"));
    EXPECT_FALSE(visible(v, "notes"));
    EXPECT_FALSE(visible(v, "message"));
    EXPECT_FALSE(visible(v, "refuses"));
    EXPECT_EQ(liste(v)->model()->rowCount(), 0);
    EXPECT_FALSE(visible(v, "barre"));
    EXPECT_EQ(v.findChild<BoutonCapsule*>(u8("boutonAnalyser"))->text(), u8("Analyser les disques"));
    EXPECT_EQ(v.findChild<QPushButton*>(u8("boutonFermer")), nullptr);
}

TEST(MesBanques, DuringAScan)
{
    Banc b;
    // This scan only waits, polling stop each millisecond for about five seconds, and finds
    // nothing, so the stop summary reads 0 and 0.
    b.etat->setAnalyseur([](const QStringList&, const Disques::Progression&, const Disques::Arret& stop, bool* interrompue) {
        for (int i = 0; i < 5000 && !stop(); ++i)
            QThread::msleep(1);
        *interrompue = stop();
        return QList<InstrumentDisque>{};
    });
    MesBanquesView v(true, {}, false, nullptr, b.etat.get());
    v.show();
    auto* bouton = v.findChild<BoutonCapsule*>(u8("boutonAnalyser"));
    // One capsule button both starts and stops: this click starts the scan, and it reads "Arrêter"
    // with toupie set until the scan ends.
    QTest::mouseClick(bouton, Qt::LeftButton);
    ASSERT_TRUE(b.etat->enCours());
    EXPECT_FALSE(visible(v, "vide"));
    EXPECT_EQ(bouton->text(), u8("Arrêter"));
    EXPECT_TRUE(bouton->toupie());
    EXPECT_FALSE(v.findChild<QPushButton*>(u8("boutonAjouter"))->isEnabled());
    EXPECT_EQ(texte(v, "message"), u8("Analyse des disques…"));

    // "Arrêter" asks the scan to stop; the label comes back when it has.
    QTest::mouseClick(bouton, Qt::LeftButton);
    // The stop request shows at once; the wait below gives the worker time to return.
    EXPECT_TRUE(b.etat->arret());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b.etat->enCours(); }, 5000));
    EXPECT_EQ(bouton->text(), u8("Analyser les disques"));
    EXPECT_FALSE(bouton->toupie());
    EXPECT_TRUE(v.findChild<QPushButton*>(u8("boutonAjouter"))->isEnabled());
    EXPECT_EQ(texte(v, "message"), u8("Analyse arrêtée : 0 instrument(s) dans 0 banque(s)."));
}

TEST(MesBanques, EveryInstrumentHasAPatch)
{
    Banc b(banque(u8("Strings"), 2));
    QDir().mkpath(tt::joinPath(Bibliotheque::racineLogic(), u8("Acme/Strings 1.patch")));
    QDir().mkpath(tt::joinPath(Bibliotheque::racineLogic(), u8("Acme/Strings 2.patch")));
    // Patch names are reread in the background, so the view is built only once both keys are seen.
    // With every instrument covered the list is empty and the notes show instead.
    b.etat->relirePatches();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.etat->avecPatch().size() == 2; }, 5000));
    MesBanquesView v(true, [](const QList<Patch>&) {}, false, nullptr, b.etat.get());
    v.show();
    EXPECT_TRUE(visible(v, "notes"));
    EXPECT_TRUE(visible(v, "noteKontakt"));
    EXPECT_FALSE(visible(v, "vide"));
    EXPECT_EQ(liste(v)->model()->rowCount(), 0);
}

TEST(MesBanques, UnfoldsOneBankAtATimeAndAtMost400Instruments)
{
    // 400 and 401 instruments straddle the limit: the first bank lists all of them, the second
    // lists 400 plus one overflow line.
    Banc b(banque(u8("Big400"), 400) + banque(u8("Big401"), 401));
    MesBanquesView v(false, {}, false, nullptr, b.etat.get());
    v.resize(900, 700);
    v.show();
    ModeleBanques* m = v.modele();
    ASSERT_EQ(m->rowCount(), 2);

    deplier(v, id("Big400"));
    EXPECT_EQ(m->ouverte(), id("Big400"));
    // Instruments go right after their bank row: rows 1 to 400, then the second bank at row 401.
    EXPECT_EQ(m->rowCount(), 2 + 400);
    EXPECT_EQ(m->ligne(400).genre, ModeleBanques::Genre::Instrument);
    EXPECT_EQ(m->ligne(401).genre, ModeleBanques::Genre::Banque);
    EXPECT_TRUE(m->index(400).data(ModeleBanques::DerniereRole).toBool());
    EXPECT_TRUE(m->index(0).data(ModeleBanques::OuverteRole).toBool());
    // Finder order inside the bank.
    EXPECT_EQ(m->index(1).data().toString(), u8("Big400 1"));
    EXPECT_EQ(m->index(2).data().toString(), u8("Big400 2"));
    EXPECT_EQ(m->index(10).data().toString(), u8("Big400 10"));

    // Unfolding a second bank folds the first.
    deplier(v, id("Big401"));
    EXPECT_EQ(m->ouverte(), id("Big401"));
    // Unfolding Big401 folds Big400: 2 banks, 400 instruments and 1 overflow line make 403 rows,
    // and row 402 counts the one left out.
    EXPECT_EQ(m->rowCount(), 2 + 400 + 1);
    EXPECT_FALSE(m->index(0).data(ModeleBanques::OuverteRole).toBool());
    EXPECT_EQ(m->ligne(402).genre, ModeleBanques::Genre::Autres);
    EXPECT_EQ(m->index(402).data().toString(), u8("… et 1 autres"));

    // Pressing the unfolded bank's line folds it.
    liste(v)->scrollToTop();
    deplier(v, id("Big401"));
    EXPECT_FALSE(m->ouverte());
    EXPECT_EQ(m->rowCount(), 2);
}

TEST(MesBanques, BankAndInstrumentLines)
{
    // Eight instruments over five families: violon 3, alto 2, and cor, harpe and tuba 1 each. The
    // subtitle shows three of them, plural and capitalised.
    const QStringList cinq{u8("violon"), u8("violon"), u8("violon"), u8("alto"), u8("alto"), u8("cor"), u8("harpe"), u8("tuba")};
    Banc b(banque(u8("Five"), 8, u8("Acme"), u8("Kontakt"), cinq) + banque(u8("None"), 2));
    MesBanquesView v(false, {}, false, nullptr, b.etat.get());
    ModeleBanques* m = v.modele();
    const QModelIndex five = m->index(m->rangee(id("Five")));
    EXPECT_EQ(five.data(ModeleBanques::SousTitreRole).toString(), u8("Acme · Violons, Altos, Cors"));
    EXPECT_EQ(five.data(ModeleBanques::NombreRole).toString(), u8("8 instr."));
    // Only the first instrument of each bank is flagged, hence one fingerprint out of eight.
    EXPECT_EQ(five.data(ModeleBanques::EmpreintesRole).toString(), u8("1 empreinte(s)"));
    EXPECT_EQ(five.data(ModeleBanques::LecteurRole).toString(), u8("Kontakt"));
    const QModelIndex none = m->index(m->rangee(id("None")));
    // With no families the subtitle is the vendor alone, without the separator.
    EXPECT_EQ(none.data(ModeleBanques::SousTitreRole).toString(), u8("Acme"));

    // basculer unfolds by id without a click; the row after the bank is then its first instrument.
    m->basculer(id("Five"));
    const QModelIndex premier = m->index(m->rangee(id("Five")) + 1);
    EXPECT_EQ(premier.data(ModeleBanques::FamilleRole).toString(), u8("Violons"));
    EXPECT_TRUE(premier.data(ModeleBanques::EmpreinteRole).toBool());
    EXPECT_EQ(premier.data(Qt::ToolTipRole).toString(), u8("Empreinte disponible : délais, gains et articulations mesurés"));
    EXPECT_EQ(m->index(m->rangee(id("Five")) + 2).data(Qt::ToolTipRole).toString(), u8("Pas encore d’empreinte"));
    // Shown on its own: no ticks.
    EXPECT_FALSE(five.data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(five.data(Qt::ToolTipRole).isValid());
}

TEST(MesBanques, TicksAndTheCreationBar)
{
    // "Pads" uses a player that gives no patch, which the next checks rely on.
    Banc b(banque(u8("Alpha"), 3) + banque(u8("Beta"), 2) + banque(u8("Pads"), 2, u8("Acme"), u8("Engine")));
    QList<QList<Patch>> remis;
    MesBanquesView v(true, [&](const QList<Patch>& p) { remis << p; }, false, nullptr, b.etat.get());
    v.resize(900, 700);
    v.show();
    ModeleBanques* m = v.modele();
    auto* creer = v.findChild<BoutonCapsule*>(u8("boutonCreer"));

    // A bank that gives no patch cannot be ticked.
    const QModelIndex pads = m->index(m->rangee(id("Pads", "Acme", "Engine")));
    EXPECT_FALSE(pads.flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(pads.data(Qt::ToolTipRole).toString(), u8("Template ne sait pas encore créer les patches de cette banque."));
    // Pressing its tick zone ticks nothing and unfolds nothing.
    cocher(v, id("Pads", "Acme", "Engine"));
    EXPECT_TRUE(m->cochees().isEmpty());
    EXPECT_FALSE(visible(v, "barre"));
    EXPECT_FALSE(m->ouverte()); // the checkbox does not unfold

    const QModelIndex alpha = m->index(m->rangee(id("Alpha")));
    EXPECT_EQ(alpha.data(Qt::ToolTipRole).toString(), u8("3 patch(es) à créer"));
    cocher(v, id("Alpha"));
    cocher(v, id("Beta"));
    EXPECT_EQ(m->cochees(), (QSet<QString>{id("Alpha"), id("Beta")}));
    EXPECT_TRUE(visible(v, "barre"));
    // Alpha's 3 and Beta's 2 give 5 patches.
    EXPECT_EQ(texte(v, "resume"), u8("2 banque(s) cochée(s) · 5 patch(es)"));
    EXPECT_EQ(creer->text(), u8("Créer les patches (5)"));

    // A search that hides a ticked bank: it still counts as ticked, but gives nothing.
    v.findChild<QLineEdit*>(u8("recherche"))->setText(QString());
    // The field is cleared first, then typing "alp" sets the state's filter and leaves only Alpha.
    // Beta stays ticked, so 2 banks are counted, but only Alpha's 3 patches.
    QTest::keyClicks(v.findChild<QLineEdit*>(u8("recherche")), u8("alp"));
    EXPECT_EQ(b.etat->filtre(), u8("alp"));
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(texte(v, "resume"), u8("2 banque(s) cochée(s) · 3 patch(es)"));
    EXPECT_EQ(creer->text(), u8("Créer les patches (3)"));

    // A run in progress disables the button but keeps the bar.
    v.setOccupe(true);
    EXPECT_TRUE(visible(v, "barre"));
    EXPECT_FALSE(creer->isEnabled());
    v.setOccupe(false);
    EXPECT_TRUE(creer->isEnabled());

    // Only the shown ticked bank hands over patches, Alpha's 3. Every tick, hidden Beta's
    // included, is then cleared and the bar hides.
    QTest::mouseClick(creer, Qt::LeftButton);
    ASSERT_EQ(remis.size(), 1);
    ASSERT_EQ(remis.first().size(), 3);
    for (const Patch& p : remis.first()) {
        EXPECT_EQ(p.bank, u8("Alpha"));
        EXPECT_EQ(p.source, u8("Kontakt"));
    }
    EXPECT_TRUE(m->cochees().isEmpty());
    EXPECT_FALSE(visible(v, "barre"));

    // "Tout décocher".
    b.etat->setFiltre(QString());
    cocher(v, id("Beta"));
    EXPECT_TRUE(visible(v, "barre"));
    QTest::mouseClick(v.findChild<QPushButton*>(u8("boutonDecocher")), Qt::LeftButton);
    EXPECT_TRUE(m->cochees().isEmpty());
    EXPECT_FALSE(visible(v, "barre"));

    // Ticks are kept by bank id across a new list.
    cocher(v, id("Beta"));
    b.etat->setLecteur(u8("Kontakt"));
    // The row is found afresh with rangee, since the rebuild may move it.
    EXPECT_EQ(m->index(m->rangee(id("Beta"))).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST(MesBanques, OnItsOwn)
{
    Banc b(banque(u8("Alpha"), 3));
    MesBanquesView v(false, {}, false, nullptr, b.etat.get());
    QSignalSpy fermee(&v, &MesBanquesView::fermee);
    v.show();
    // On its own the view asks for at least 820 by 600.
    EXPECT_GE(v.minimumWidth(), 820);
    EXPECT_GE(v.minimumHeight(), 600);
    EXPECT_TRUE(visible(v, "notes"));
    EXPECT_FALSE(visible(v, "noteKontakt"));
    EXPECT_FALSE(visible(v, "barre"));
    // Rows have no check state, and pressing the tick zone ticks nothing.
    EXPECT_FALSE(v.modele()->index(0).data(Qt::CheckStateRole).isValid());
    cocher(v, id("Alpha"));
    EXPECT_TRUE(v.modele()->cochees().isEmpty());
    ASSERT_NE(v.findChild<QPushButton*>(u8("boutonFermer")), nullptr);

    // Escape closes it.
    v.activateWindow();
    // Key events go to the active window, so the test waits until the view is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_EQ(fermee.count(), 1);
    EXPECT_FALSE(v.isVisible());
}

TEST(MesBanques, PlacesAndAddedFolders)
{
    Banc b(banque(u8("Alpha"), 1));
    // The shown names are the last path parts, trailing slash ignored: "More/" shows as "More".
    Disques::setDossiersAjoutes({u8("/Volumes/A/Libs"), u8("/Users/me/More/")});
    EtatDisques etat;
    etat.setAnalyseur([](const QStringList&, const Disques::Progression&, const Disques::Arret&, bool*) {
        // The fake scan records a refused folder during the run; the label then shows its last
        // part, "Locked".
        Disques::setInaccessibles({u8("/Volumes/Locked")});
        return QList<InstrumentDisque>{};
    });
    MesBanquesView v(false, {}, false, nullptr, &etat);
    v.show();
    EXPECT_TRUE(visible(v, "ajoutes"));
    EXPECT_EQ(texte(v, "ajoutes"), u8("Dossiers ajoutés : Libs, More"));
    // The places line stays hidden until a scan has run.
    EXPECT_FALSE(visible(v, "lieux"));

    etat.analyser();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !etat.enCours(); }, 5000));
    EXPECT_TRUE(visible(v, "refuses"));
    EXPECT_TRUE(texte(v, "refuses").startsWith(u8("macOS a refusé l’accès à : Locked. Ouvrez Réglages Système")));
    EXPECT_TRUE(visible(v, "lieux"));
    EXPECT_TRUE(texte(v, "lieux").startsWith(u8("Parcouru : ")));
    // The tooltip lists every place visited, one per line.
    EXPECT_EQ(v.findChild<QLabel*>(u8("lieux"))->toolTip(), etat.lieux().join(u'\n'));

    // "Retirer" forgets every added folder.
    QTest::mouseClick(v.findChild<QPushButton*>(u8("boutonRetirer")), Qt::LeftButton);
    EXPECT_TRUE(etat.ajoutes().isEmpty());
    EXPECT_FALSE(visible(v, "ajoutes"));
}
