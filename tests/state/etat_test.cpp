#include "state/etat.h"

#include "fakes.h"

#include "library/bibliotheque.h"
#include "library/patchesmodifies.h"
#include "platform/defaults.h"
#include "platform/input.h"
#include "platform/localisation.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Option = Etat::Option;

void attendreChargement(Etat& etat)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return !etat.bib().chargement(); }, 20000));
}

// Writes a file with the given modification time.
void ecrireDate(const QString& chemin, const QDateTime& date)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("x");
    f.flush();
    ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
}

} // namespace

TEST(Etat, OptionsReadTheirDefaultsAndWriteOnlyWhenAssigned)
{
    tt::test::TempHome home;
    // Stored values: a Boolean is taken, a text is ignored by the ten strict options,
    // and "rangerParFamille" reads any value as the platform does.
    struct Cas {
        Option option;
        bool absent;          // value when the key is absent
        QVariant stocke;      // what the defaults hold
        bool lu;              // value read then
    };
    const Cas cas[] = {
        {Option::rangerParFamille, false, true, true},
        {Option::rangerParFamille, false, QStringLiteral("YES"), true},
        {Option::rangerParFamille, false, QStringLiteral("1"), true},
        {Option::rangerParFamille, false, QStringLiteral("non"), false},
        {Option::rangerParFamille, false, 2, true},
        {Option::trackStacks, true, false, false},
        {Option::trackStacks, true, QStringLiteral("false"), true},
        {Option::rangerNom, true, 0, true},
        {Option::rangerCouleur, true, false, false},
        {Option::rangerRouting, true, QStringLiteral("non"), true},
        {Option::stems, false, true, true},
        {Option::stems, false, QStringLiteral("true"), false},
        {Option::importStems, false, 1, false},
        {Option::effets, false, true, true},
        {Option::enregistrerPatches, false, true, true},
        {Option::ouvrirDansLogic, true, false, false},
        {Option::parBanque, true, QStringLiteral("YES"), true},
    };
    ASSERT_EQ(Etat::options().size(), 11);
    for (const Cas& c : cas) {
        const QString cle = Etat::cle(c.option);
        SCOPED_TRACE(cle.toStdString() + " = " + c.stocke.toString().toStdString());
        EXPECT_EQ(Etat::parDefaut(c.option), c.absent);
        tt::Defaults::remove(cle);
        EXPECT_EQ(Etat::lireOption(c.option), c.absent);
        tt::Defaults::setValue(cle, c.stocke);
        EXPECT_EQ(Etat::lireOption(c.option), c.lu);
        tt::Defaults::remove(cle);
    }

    // First launch: the table's values, and nothing written by the construction.
    Etat etat;
    attendreChargement(etat);
    const QStringList vrais = {"trackStacks", "rangerNom", "rangerCouleur", "rangerRouting", "ouvrirDansLogic", "parBanque"};
    for (Option o : Etat::options()) {
        EXPECT_EQ(etat.option(o), vrais.contains(Etat::cle(o))) << Etat::cle(o).toStdString();
        EXPECT_FALSE(tt::Defaults::contains(Etat::cle(o))) << Etat::cle(o).toStdString();
    }

    // Every assignment writes, also of the current value.
    QSignalSpy options(&etat, &Etat::optionChanged);
    etat.setParBanque(true);
    etat.setStems(true);
    EXPECT_EQ(tt::Defaults::value("parBanque"), QVariant(true));
    EXPECT_EQ(tt::Defaults::value("stems"), QVariant(true));
    EXPECT_EQ(options.count(), 2);
    EXPECT_TRUE(etat.stems());

    // A new window reads what the previous one stored.
    Etat autre;
    attendreChargement(autre);
    EXPECT_TRUE(autre.stems());
}

TEST(Etat, ObserversOfBrowsingSearchAndSummary)
{
    tt::test::TempHome home;
    Etat etat;
    attendreChargement(etat);
    etat.bib().setTous({Patch("/p/Violons.patch", "Acme", "Alpha", "Violons", "violon", 1),
                        Patch("/p/Altos.patch", "Acme", "Alpha", "Altos", "alto", 2)});

    // rangerParFamille, even to its current value, writes and closes the browser.
    etat.setEditeur(QStringLiteral("Acme"));
    etat.setFamille(QStringLiteral("cordes"));
    etat.setBanque(QStringLiteral("Alpha"));
    etat.setRangerParFamille(false);
    EXPECT_EQ(tt::Defaults::value("rangerParFamille"), QVariant(false));
    EXPECT_FALSE(etat.editeur());
    EXPECT_FALSE(etat.famille());
    EXPECT_FALSE(etat.banque());

    // The search runs on each change, with the text as typed.
    etat.setRecherche(QStringLiteral("viol"));
    EXPECT_EQ(etat.resultats().total, 1);
    ASSERT_EQ(etat.resultats().liste.size(), 1);
    EXPECT_EQ(etat.resultats().liste.first().name, QStringLiteral("Violons"));
    etat.setRecherche(QStringLiteral("a"));
    EXPECT_EQ(etat.resultats().total, 2);
    // Cleared: empty without asking the library.
    etat.setRecherche(QString());
    EXPECT_EQ(etat.resultats().total, 0);
    EXPECT_TRUE(etat.resultats().liste.isEmpty());

    // Every assignment of bilan resets bilanReussi, none included.
    QSignalSpy change(&etat, &Etat::changed);
    etat.setBilan(QStringLiteral("Fait."));
    EXPECT_FALSE(etat.bilanReussi());
    etat.setBilan(std::nullopt);
    EXPECT_FALSE(etat.bilan());
    EXPECT_FALSE(etat.bilanReussi());
    EXPECT_GE(change.count(), 2);

    // The library's own changes reach the views that watch only the state.
    change.clear();
    etat.bib().setOnglet(Bibliotheque::kOngletLibraries);
    EXPECT_GE(change.count(), 1);
}

TEST(Etat, ElapsedTimeAndKontaktEstimateTexts)
{
    const tt::test::Language francais("fr");
    struct Cas {
        double secondes;
        const char* texte;
    };
    const Cas durees[] = {
        {0, "0 s"},    {59.4, "59 s"},           {59.5, "1 min 00 s"},        {-3, "0 s"},
        {-0.4, "0 s"}, {3725, "62 min 05 s"},    {75, "1 min 15 s"},          {119.49, "1 min 59 s"},
        {std::nan(""), "0 s"},
    };
    for (const Cas& c : durees)
        EXPECT_EQ(Etat::duree(c.secondes), QString::fromUtf8(c.texte)) << c.secondes;

    struct CasKontakt {
        qint64 n;
        qint64 minutes;
    };
    for (const CasKontakt& c : {CasKontakt{0, 1}, {6, 1}, {7, 2}, {20, 3}, {-5, 1}, {400, 60}})
        EXPECT_EQ(Etat::dureeKontakt(c.n),
                  QStringLiteral("environ %1 min · Kontakt s’ouvre dans Template").arg(c.minutes))
            << c.n;

    const tt::test::Language anglais("en");
    EXPECT_EQ(Etat::duree(75), QStringLiteral("1 min 15 s"));
    EXPECT_EQ(Etat::dureeKontakt(7), QStringLiteral("about 2 min · Kontakt opens in Template"));
}

TEST(Etat, KeyEventsOfThisProcessAreTold)
{
    EXPECT_TRUE(Etat::toucheDeLApp(tt::KeyDownSeen{tt::keys::Escape, 0, tt::ownProcessId()}));
    // The user's keyboard (no source process) and another process.
    EXPECT_FALSE(Etat::toucheDeLApp(tt::KeyDownSeen{tt::keys::Escape, 0, 0}));
    EXPECT_FALSE(Etat::toucheDeLApp(tt::KeyDownSeen{tt::keys::Escape, 0, tt::ownProcessId() + 1}));
}

TEST(Etat, MarkerStrictlyNewerThanTheCacheReloadsOncePerMarkerDate)
{
    tt::test::TempHome home;
    Etat etat;
    attendreChargement(etat);
    const QString marqueur = PatchesModifies::marqueur();
    const QString cache = Bibliotheque::cache();
    const QDateTime t0(QDate(2026, 3, 1), QTime(10, 0, 0));
    QFile::remove(cache);

    // No marker: nothing.
    etat.verifierPatchesModifies();
    EXPECT_FALSE(etat.bib().chargement());

    // A marker and no cache: the cache counts as older.
    ecrireDate(marqueur, t0);
    etat.verifierPatchesModifies();
    EXPECT_TRUE(etat.bib().chargement());
    attendreChargement(etat);

    // The scan found no patch and wrote no cache: the same marker is not acted on
    // again (else every activation would rescan).
    ASSERT_FALSE(QFileInfo::exists(cache));
    etat.verifierPatchesModifies();
    EXPECT_FALSE(etat.bib().chargement());

    // Same date as the cache, then older: nothing; one second newer: reload.
    ecrireDate(cache, t0.addSecs(10));
    ecrireDate(marqueur, t0.addSecs(10));
    etat.verifierPatchesModifies();
    EXPECT_FALSE(etat.bib().chargement());
    ecrireDate(marqueur, t0.addSecs(5));
    etat.verifierPatchesModifies();
    EXPECT_FALSE(etat.bib().chargement());
    ecrireDate(marqueur, t0.addSecs(11));
    etat.verifierPatchesModifies();
    EXPECT_TRUE(etat.bib().chargement());

    // A check while a load runs does nothing and is not remembered: the next one
    // after the load acts on a newer marker.
    ecrireDate(marqueur, t0.addSecs(20));
    etat.verifierPatchesModifies(); // still loading
    attendreChargement(etat);
    etat.verifierPatchesModifies();
    EXPECT_TRUE(etat.bib().chargement());
    attendreChargement(etat);
}

TEST(Etat, ActivationAndTheNoticeCheckTheMarkerLater)
{
    tt::test::TempHome home;
    fakes::ModelesKontakt preparations;
    tt::ScopedServices scope;
    scope.install<tt::IModelesKontakt>(preparations);
    auto etat = std::make_unique<Etat>();
    attendreChargement(*etat);
    ecrireDate(PatchesModifies::marqueur(), QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0)));

    // Becoming active: checked later, on the main thread.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(etat->bib().chargement());
    ASSERT_TRUE(QTest::qWaitFor([&] { return etat->bib().chargement(); }, 5000));
    attendreChargement(*etat);

    // The notice of patches made elsewhere: writes the marker, checked later.
    PatchesModifies::signaler();
    EXPECT_FALSE(etat->bib().chargement());
    ASSERT_TRUE(QTest::qWaitFor([&] { return etat->bib().chargement(); }, 5000));
    attendreChargement(*etat);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preparations.preparations.load() == 3; }, 5000));

    // Once the state is gone, a notice does nothing.
    etat.reset();
    PatchesModifies::signaler();
    QTest::qWait(20);
    EXPECT_EQ(preparations.preparations.load(), 3);
}
