// The stems pass on the simulated Logic, in virtual time: the mixer opened,
// refreshed and read, the bus menu searched for the app's strips, the buses
// chosen and the stems template imported, with the four stems templates where
// the organiser looks for them.

#include "organiser/passestems.h"

#include "library/dossiers.h"
#include "scene.h"
#include "support/stemsmodeles.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace tt::passestems;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;

MixerStrip aux(const QString& name, const QString& input, const QString& output = {})
{
    return MixerStrip(name, StripKind::Aux, input, output, false);
}

MixerStrip instrument(const QString& name, const QString& output = {})
{
    return MixerStrip(name, StripKind::Instrument, QStringLiteral("Kontakt 8"), output);
}

// The organiser beside a project of these strips, the bus menu searched through
// the strips that receive each bus; the pass's own lines kept apart from the
// mixer's readings.
struct Stems : test::OrganiserScene {
    QList<StemDef> stems = Classeur::stems();
    QList<QStringList> voulus;
    std::optional<ProjectOrganizer::SuiteStems> suite;
    ProjetBilan bilan;

    explicit Stems(const QList<MixerStrip>& strips)
        : OrganiserScene(options(strips))
    {
        logic.outputMenu().busCount = 256;
        logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        logic.busMenuScene().searchesUsers = true;
        desk.setFrontmost(logic.pid());
    }
    static sim::SimLogic::Options options(const QList<MixerStrip>& strips)
    {
        sim::SimLogic::Options opts;
        opts.mixer.strips = strips;
        return opts;
    }

    Operations ops()
    {
        Operations ops = Operations::of(o);
        ops.selection = [this, selection = ops.selection](const QStringList& v) {
            voulus << v;
            return selection(v);
        };
        ops.apresImport = [this](const ProjectOrganizer::SuiteStems& s, ProjetBilan&) { suite = s; };
        return ops;
    }
    QString passer()
    {
        try {
            return test::fin([&] { passe(o, ops(), stems, bilan); });
        } catch (const ProjetError& e) {
            return e.description();
        }
    }
    // The pass's lines: every line but the mixer's and the import's own.
    QStringList lignesPasse() const
    {
        QStringList out;
        for (const QString& l : textes())
            if (!l.startsWith(QStringLiteral("bus utilisés")) && !l.startsWith(QStringLiteral("table de mixage"))
                && !l.startsWith(QStringLiteral("import")) && !l.startsWith(QStringLiteral("dernière piste")))
                out << l;
        return out;
    }
};

QStringList onzeStems()
{
    QStringList out;
    for (const StemDef& s : Classeur::stems())
        out << QStringLiteral("STEM ") + s.label;
    return out;
}

} // namespace

TEST(StemsPassOnLogic, TheTemplatesAreWhereTheOrganiserLooks)
{
    test::TempHome home;
    ASSERT_EQ(test::installerModelesStems().size(), 4);
    for (const test::ModeleStems& m : test::modelesStems()) {
        EXPECT_EQ(Dossiers::modele(m.fichier), QDir(Dossiers::stems()).filePath(m.fichier)) << m.fichier.toStdString();
        const QMap<QString, QString> entrees = test::entreesModeleStems(m);
        EXPECT_EQ(entrees.size(), 13);
        EXPECT_EQ(entrees.value(m.premaster), QStringLiteral("Bus %1").arg(m.pm));
        EXPECT_EQ(entrees.value(QStringLiteral("STEM FX")), QStringLiteral("Bus %1").arg(m.base + 11));
        const QList<sim::SimTracks::Track> pistes = test::pistesModeleStems(m);
        ASSERT_EQ(pistes.size(), 13);
        EXPECT_EQ(pistes.last().name, m.premaster);
        for (const sim::SimTracks::Track& t : pistes.mid(0, 12)) {
            EXPECT_EQ(t.output, QStringLiteral("Bus %1").arg(m.pm));
            EXPECT_EQ(t.kind, sim::SimTracks::Kind::Auxiliary);
        }
    }
    const test::ModeleStems plain = test::modelesStems().first();
    QSet<int> bus;
    for (const StemDef& s : Classeur::stems())
        bus.insert(test::entreesModeleStems(plain).value(QStringLiteral("STEM ") + s.label).mid(4).toInt());
    EXPECT_EQ(bus, (QSet<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
}

TEST(StemsPassOnLogic, FreeRangeOnASmallProject)
{
    // User strips, "PREMASTER VKR" on Bus 225, a user strip on input Bus 105, a
    // track's output aimed at Bus 100 that no strip receives; no app stem.
    Stems s({instrument(QStringLiteral("Violons"), QStringLiteral("Bus 100")), instrument(QStringLiteral("Cors")),
             aux(QStringLiteral("Voix"), QStringLiteral("Bus 105")), aux(QStringLiteral("PREMASTER VKR"), QStringLiteral("Bus 225"))});
    test::installerModelesStems();
    ASSERT_EQ(s.passer(), QString());
    EXPECT_EQ(s.lignesPasse(),
              (QStringList{QStringLiteral("petit projet (4 tranches) : bus libres lus dans la table de mixage"),
                           QStringLiteral("Bus 100 : visé par des sorties de pistes mais reçu par aucune tranche — considéré libre"),
                           QStringLiteral("Bus 105 : pris (entrée d'une tranche)"),
                           QStringLiteral("bus habituels occupés : stems sur les Bus 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, "
                                          "Premaster sur le Bus 225")}))
        << s.textes().join(u'\n').toStdString();
    // The survey's two readings; none for the taken test of a small project.
    EXPECT_EQ(s.desk.captureLog().size(), 2);
    EXPECT_EQ(s.voulus, QList<QStringList>{onzeStems()});
    EXPECT_EQ(s.o.premasterBus, 225);
    EXPECT_EQ(s.o.fxStemBusEffectif, 171);
    EXPECT_EQ(s.o.busMap.value(100), 160);
    EXPECT_EQ(s.o.busMap.value(110), 170);
    // The plain template went to Logic's import.
    EXPECT_EQ(s.logic.chooserPath().section(QLatin1Char('/'), -1).section(QLatin1Char(' '), 0, 0), QStringLiteral("Stems"));
    ASSERT_TRUE(s.suite);
    EXPECT_EQ(s.suite->premasterNom, QStringLiteral("PREMASTER VKR"));
    EXPECT_TRUE(s.suite->premasterEnPlace);
    EXPECT_EQ(s.suite->busPremasterEnPlace, 225);
    EXPECT_EQ(s.suite->aInstaller.size(), 11);
}

TEST(StemsPassOnLogic, EverythingInPlaceOrNoTemplate)
{
    {
        // The app's stems on 100 to 110 and the premaster on Bus 225.
        QList<MixerStrip> strips{instrument(QStringLiteral("Violons"), QStringLiteral("Bus 100"))};
        for (const StemDef& st : Classeur::stems())
            strips << aux(QStringLiteral("STEM ") + st.label, QStringLiteral("Bus %1").arg(st.bus), QStringLiteral("Bus 225"));
        strips << aux(QStringLiteral("PREMASTER VKR"), QStringLiteral("Bus 225"));
        Stems s(strips);
        test::installerModelesStems({QStringLiteral("Stems.logicx")});
        s.bilan.renommees = 2;
        const ProjetBilan avant = s.bilan;
        ASSERT_EQ(s.passer(), QString());
        EXPECT_EQ(s.lignesPasse().mid(1), (QStringList{QStringLiteral("bus habituels occupés : stems sur les Bus , Premaster sur le Bus 225"),
                                                      QStringLiteral("Premaster et stems déjà en place")}))
            << s.textes().join(u'\n').toStdString();
        EXPECT_TRUE(s.voulus.isEmpty());
        EXPECT_FALSE(s.suite);
        EXPECT_TRUE(s.logic.chooserPath().isEmpty());
        EXPECT_EQ(s.bilan, avant);
        EXPECT_EQ(s.o.fxStemBusEffectif, 111);
        EXPECT_EQ(s.o.premasterBus, 225);
        EXPECT_EQ(s.o.busMap.value(104), 104);
    }
    {
        // No template anywhere: its text, and the mixer never asked for.
        Stems s({instrument(QStringLiteral("Violons"))});
        EXPECT_EQ(s.passer(), QStringLiteral("Modèle Stems.logicx introuvable dans Musique › TesmoraPatch › Stems."));
        EXPECT_EQ(s.o.mixer, tt::AxElement());
        EXPECT_EQ(s.logic.mixerPane(), nullptr);
        EXPECT_TRUE(s.textes().isEmpty());
    }
    {
        // A template in the older folder the text names is found there.
        Stems s({instrument(QStringLiteral("Violons")), aux(QStringLiteral("Voix"), QStringLiteral("Bus 104"))});
        QDir().mkpath(Dossiers::ancienStems());
        ASSERT_TRUE(test::ecrireModeleStems(Dossiers::ancienStems(), test::modelesStems().first()));
        s.logic.busMenuScene().searchesUsers = true;
        EXPECT_NE(s.passer(), QStringLiteral("Modèle Stems.logicx introuvable dans Musique › TesmoraPatch › Stems."));
        EXPECT_NE(s.o.mixer, tt::AxElement());
    }
}

TEST(StemsPassOnLogic, AStemSharingItsBusWithAUserStripChangesNothing)
{
    Stems s({instrument(QStringLiteral("Violons")), aux(QStringLiteral("STEM Cordes"), QStringLiteral("Bus 104")),
             aux(QStringLiteral("Lead"), QStringLiteral("Bus 104"))});
    test::installerModelesStems();
    EXPECT_EQ(s.passer(), QStringLiteral("Des stems de l’app partagent leur bus avec vos pistes (Bus 104 : STEM Cordes, Lead). Supprimez ces "
                                         "stems de l’app (ou repartez d’une copie neuve) puis relancez. Rien n’a été modifié."));
    EXPECT_TRUE(s.logic.chooserPath().isEmpty());
    EXPECT_TRUE(s.o.busMap.isEmpty());
    EXPECT_EQ(s.o.premasterBus, 255);
}

TEST(StemsPassOnLogic, APreparedLayoutIsChosenAndImported)
{
    // No app strip; Bus 111 received by a user strip: the second layout.
    Stems s({instrument(QStringLiteral("Violons")), aux(QStringLiteral("Reverb"), QStringLiteral("Bus 111"))});
    test::installerModelesStems();
    const QString fin = s.passer();
    const QStringList lignes = s.lignesPasse();
    ASSERT_GE(lignes.size(), 4) << s.textes().join(u'\n').toStdString();
    EXPECT_EQ(lignes.mid(0, 4),
              (QStringList{QStringLiteral("petit projet (2 tranches) : bus libres lus dans la table de mixage"),
                           QStringLiteral("Bus 111 : pris (entrée d'une tranche)"), QStringLiteral("disposition Bus 100-111 / Premaster 255 : bus occupé(s)"),
                           QStringLiteral("stems : modèle « Stems-170-225.logicx » (Bus 170-180, STEM FX 181, Premaster « PREMASTER VKR » sur Bus "
                                          "225)")}));
    // Set before the import, whatever it answers.
    EXPECT_EQ(s.o.busMap.value(100), 170);
    EXPECT_EQ(s.o.busMap.value(110), 180);
    EXPECT_EQ(s.o.premasterBus, 225);
    EXPECT_EQ(s.o.fxStemBusEffectif, 181);
    ASSERT_FALSE(s.voulus.isEmpty());
    EXPECT_EQ(s.voulus.first(), QStringList{QStringLiteral("PREMASTER VKR")} + onzeStems());
    EXPECT_TRUE(s.logic.chooserPath().contains(QStringLiteral("Stems-170-225")));
    // Through the import browser: the stems seen on 170 to 180.
    EXPECT_EQ(fin, QString());
    EXPECT_TRUE(lignes.contains(QStringLiteral("stems installés vus dans le menu des bus : 11/11 (essai 1)"))) << lignes.join(u'\n').toStdString();
    EXPECT_EQ(s.bilan.stemsCrees, 11);
    EXPECT_TRUE(s.bilan.premasterCree);
    EXPECT_TRUE(s.o.decennies.isEmpty());
}

TEST(StemsPassOnLogic, ALargeProjectReadsTheBusMenuOncePerGroupOfTen)
{
    // Forty-one user strips, Bus 255 received by one of them: the premaster on 225.
    QList<MixerStrip> strips;
    for (int i = 1; i <= 40; ++i)
        strips << instrument(QStringLiteral("Piste %1").arg(i));
    strips << aux(QStringLiteral("Bus final"), QStringLiteral("Bus 255"));
    strips << aux(QStringLiteral("STEM Cordes"), QStringLiteral("Bus 104"));
    Stems s(strips);
    test::installerModelesStems({QStringLiteral("Stems.logicx")});
    s.passer();
    const QStringList lignes = s.lignesPasse();
    EXPECT_FALSE(lignes.join(u'\n').contains(QStringLiteral("petit projet")));
    EXPECT_TRUE(lignes.contains(QStringLiteral("Bus 255 : pris (entrée d'une tranche)"))) << s.textes().join(u'\n').toStdString();
    EXPECT_EQ(s.o.premasterBus, 225);
    // Two survey readings, then groups 25 and 22 for the premaster, 10 for the
    // range at 100, which the installed stem's Bus 104 fails (the menu shows it
    // received), 16 and 17 for the range at 160.
    EXPECT_TRUE(lignes.contains(QStringLiteral("Bus 104 : pris (entrée d'une tranche)")));
    EXPECT_EQ(s.desk.captureLog().size(), 7);
    EXPECT_EQ(s.o.decennies.keys(), (QList<int>{10, 16, 17, 22, 25}));
    EXPECT_EQ(s.o.fxStemBusEffectif, 171);
    // The installed stem stays on its bus, the others move by 60.
    for (const StemDef& st : s.stems)
        EXPECT_EQ(s.o.busMap.value(st.bus), st.label == QStringLiteral("Cordes") ? 104 : st.bus + 60) << st.label.toStdString();
    EXPECT_EQ(s.voulus.size(), 1);
    EXPECT_EQ(s.voulus.first().first(), QStringLiteral("PREMASTER"));
}
