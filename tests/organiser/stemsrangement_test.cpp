// Whole tidies with stems on the simulated Logic, in virtual time: the driver's
// own stems pass on a fresh project (a prepared layout) and on a small project
// whose usual buses are taken (the free-range road, its stems moved and named in
// the interface language), and a stems-pass failure ending the tidy.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "library/classeur.h"
#include "library/ll.h"
#include "platform/defaults.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/guards.h"
#include "support/stemsmodeles.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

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

QList<Classement> classer(const QStringList& textes)
{
    return QList<Classement>(textes.size());
}

// One tidy of "My Song" with stems only, the four stems templates where the
// organiser looks, the interface in English; the track pass stands aside.
struct RangementStems {
    test::TempHome home;
    test::Language langue{"en"};
    QString package;
    sim::SimDesktop desk;
    sim::SimLogic logic;
    ProjectOrganizer o;
    QStringList lignes;
    QStringList passes;
    QStringList nomsAuRenommage;

    static sim::SimLogic::Options scene(const QList<MixerStrip>& strips, const QString& package)
    {
        sim::SimLogic::Options opts;
        opts.projectName = QStringLiteral("My Song");
        opts.packagePath = package;
        opts.mixer.strips = strips;
        return opts;
    }

    explicit RangementStems(const QList<MixerStrip>& strips)
        : package(home.home(QStringLiteral("Projets/My Song.logicx")))
        , logic(desk, scene(strips, package))
    {
        Defaults::setValue(QStringLiteral("outilLsof"), home.home(QStringLiteral("absent/lsof")));
        Defaults::setValue(QStringLiteral("outilMdfind"), home.home(QStringLiteral("absent/mdfind")));
        logic.outputMenu().busCount = 256;
        logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        logic.busMenuScene().searchesUsers = true;
        desk.setFrontmost(logic.pid());
        test::installerModelesStems();
        o.log = [this](const QString& l) { lignes << l; };
        o.passes.fastRename = [this](const ProjetOptions&, const ProjectOrganizer::Classify&, ProjetBilan&) {
            passes << QStringLiteral("fastRename");
            nomsAuRenommage = o.lastNames;
            return QList<ProjectOrganizer::Lecture>{};
        };
    }

    static ProjetOptions stemsSeuls()
    {
        ProjetOptions opts;
        opts.creerStems = true;
        opts.renommer = false;
        opts.styler = false;
        opts.couleurs = false;
        opts.icones = false;
        opts.router = false;
        opts.grouper = false;
        opts.importerFX = false;
        return opts;
    }

    // What ended the tidy: nothing when it completed, else the error's text.
    QString ranger(ProjetBilan& bilan)
    {
        try {
            bilan = o.run(stemsSeuls(), Classeur::stems(), &classer);
        } catch (const TaskCancelled&) {
            return QStringLiteral("cancelled");
        } catch (const ProjetError& e) {
            return e.description();
        }
        return {};
    }

    MixerStrip strip(const QString& name) const
    {
        for (const MixerStrip& s : logic.mixerStrips())
            if (s.name == name)
                return s;
        ADD_FAILURE() << "no strip " << name.toStdString();
        return {};
    }
};

} // namespace

TEST(OrganiserStemsTidy, AFreshProjectTakesThePlainStemsTemplateAsItStands)
{
    RangementStems r({instrument(QStringLiteral("Piano"))});
    ProjetBilan bilan;
    ASSERT_EQ(r.ranger(bilan), QString()) << r.lignes.join(u'\n').toStdString();
    EXPECT_EQ(bilan.stemsCrees, 11);
    EXPECT_TRUE(bilan.premasterCree);
    EXPECT_EQ(r.o.premasterBus, 255);
    EXPECT_EQ(r.o.fxStemBusEffectif, 111);
    // Nothing re-routed: each stem as the template has it.
    for (const StemDef& s : Classeur::stems()) {
        SCOPED_TRACE(s.label.toStdString());
        const MixerStrip m = r.strip(QStringLiteral("STEM ") + s.label);
        EXPECT_EQ(m.input, QStringLiteral("Bus %1").arg(s.bus));
        EXPECT_EQ(m.output, QStringLiteral("Bus 255"));
    }
    EXPECT_EQ(r.strip(QStringLiteral("PREMASTER")).input, QStringLiteral("Bus 255"));
    EXPECT_FALSE(r.lignes.filter(QStringLiteral("Routing")).size());
    EXPECT_EQ(r.passes, QStringList{QStringLiteral("fastRename")});
}

TEST(OrganiserStemsTidy, ASmallProjectGetsItsStemsMovedOntoFreeBusesAndNamedInTheInterfaceLanguage)
{
    RangementStems r({instrument(QStringLiteral("Violons"), QStringLiteral("Bus 150")), instrument(QStringLiteral("Cors")),
                      aux(QStringLiteral("Voix"), QStringLiteral("Bus 105")), aux(QStringLiteral("PREMASTER VKR"), QStringLiteral("Bus 225"))});
    QStringList progres;
    r.o.progress = [&](const QString& p) { progres << p; };
    ProjetBilan bilan;
    ASSERT_EQ(r.ranger(bilan), QString()) << r.lignes.join(u'\n').toStdString();
    EXPECT_EQ(bilan.stemsCrees, 11);
    EXPECT_FALSE(bilan.premasterCree);
    EXPECT_EQ(r.o.premasterBus, 225);
    EXPECT_EQ(r.o.fxStemBusEffectif, 171);

    const QList<StemDef> stems = Classeur::stems();
    QStringList traduits;
    for (const StemDef& s : stems) {
        const QString traduit = LL::stemTraduit(QStringLiteral("STEM ") + s.label);
        SCOPED_TRACE(traduit.toStdString());
        traduits << traduit;
        const MixerStrip m = r.strip(traduit);
        EXPECT_EQ(m.input, QStringLiteral("Bus %1").arg(160 + s.bus - 100));
        EXPECT_EQ(m.output, QStringLiteral("Bus 225"));
        EXPECT_TRUE(progres.contains(QStringLiteral("Routing STEM ") + s.label));
    }
    // The interface's names indeed: "STEM Cordes" is English now.
    EXPECT_TRUE(traduits.contains(QStringLiteral("STEM Strings")));
    // The user's premaster untouched, no second one imported.
    EXPECT_EQ(r.strip(QStringLiteral("PREMASTER VKR")).input, QStringLiteral("Bus 225"));
    for (const MixerStrip& m : r.logic.mixerStrips())
        EXPECT_NE(m.name, QStringLiteral("PREMASTER"));
    EXPECT_TRUE(r.lignes.contains(QStringLiteral("stems en place (11 importé(s))")));
    // The driver read the mixer again after the pass: the track pass saw the new names.
    for (const QString& t : traduits)
        EXPECT_TRUE(r.nomsAuRenommage.contains(t)) << t.toStdString();
}

TEST(OrganiserStemsTidy, AStemsPassFailureEndsTheTidyWithItsText)
{
    RangementStems r({instrument(QStringLiteral("Violons")), aux(QStringLiteral("Voix"), QStringLiteral("Bus 105")),
                      aux(QStringLiteral("PREMASTER VKR"), QStringLiteral("Bus 225"))});
    // Logic never lists the imported strips.
    r.logic.importStripsScene().made = std::nullopt;
    ProjetBilan bilan;
    EXPECT_EQ(r.ranger(bilan),
              QStringLiteral("Logic n’a rien ajouté lors de l’import du modèle de stems : aucun stem n’est apparu dans la table de mixage. Rien "
                             "n’a été créé ni rebranché, votre projet n’a pas bougé."));
    EXPECT_TRUE(r.passes.isEmpty());
}
