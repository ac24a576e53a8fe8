// A stems template variant made from a plain copy of the template on the
// simulated Logic, in virtual time: opened, bound, re-routed, renamed, checked and
// saved, and each way it stops.

#include "library/dossiers.h"
#include "organiser/projectorganizer.h"

#include "automation/builderror.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/modelestems.h"
#include "support/temphome.h"

#include <memory>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;

namespace {

using MixerStrip = sim::SimLogic::MixerStrip;
using StripKind = MixerStrip::Kind;

// The input is required and there is no track flag; an omitted output is passed as an empty
// string.
MixerStrip aux(const QString& nom, const QString& entree, const QString& sortie = {})
{
    return MixerStrip(nom, StripKind::Aux, entree, sortie);
}

// One run of the tool on "Stems-170-225.logicx" in a temporary home: the copy
// made in the stems folder (unless told not to), Logic running with the mixer's
// strips given, its slot menus listing every bus.
struct Variante {
    // A log line with the virtual time at which it was written, used by the timing checks.
    struct Ligne {
        QString texte;
        qint64 atMs = 0;
    };

    // Declared first so the temporary home exists before package, initialised next, asks
    // Dossiers::stems() for its folder.
    test::TempHome home;
    QString package;
    sim::SimDesktop desk;
    // Held by pointer because it is built in the body, after the options are filled; desk is
    // declared earlier, so it outlives Logic.
    std::unique_ptr<sim::SimLogic> logic;
    ProjectOrganizer o;
    QList<Ligne> lignes;

    explicit Variante(QList<MixerStrip> strips = test::stems::strips(), bool copie = true,
                      const std::function<void(sim::SimLogic::Options&)>& reglage = {})
        : package(joinPath(Dossiers::stems(), QStringLiteral("Stems-170-225.logicx")))
    {
        if (copie) {
            // EXPECT rather than ASSERT, since a constructor cannot return early from the test.
            EXPECT_TRUE(test::stems::copie(package));
        }
        sim::SimLogic::Options options;
        options.mixer.strips = std::move(strips);
        // The test's tweak runs after the strips are set, so it can change any option.
        if (reglage)
            reglage(options);
        logic = std::make_unique<sim::SimLogic>(desk, options);
        // 256 buses in the slot menus, so Bus 170 to 181 and Bus 225 are available choices.
        logic->outputMenu().busCount = 256;
        desk.setFrontmost(logic->pid());
        // Each log line is stored with the current virtual time, which the opening tests compare.
        o.log = [this](const QString& l) { lignes << Ligne{l, desk.clock().monotonicMs()}; };
    }

    // "" when the variant was made, "cancelled", or the error's kind and text.
    QString faire(int base = 170, int pm = 225)
    {
        // Errors come back as the kind's number, a colon and the text, the same format echec
        // builds; TaskCancelled becomes cancelled.
        try {
            o.makeVariant(base, pm);
        } catch (const TaskCancelled&) {
            return QStringLiteral("cancelled");
        } catch (const ProjetError& e) {
            return QStringLiteral("%1:%2").arg(int(e.kind())).arg(e.description());
        }
        return {};
    }

    // Only lines starting with the prefix are kept, VARIANTE by default, so other log output is
    // left out.
    QStringList textes(const QString& debut = QStringLiteral("VARIANTE")) const
    {
        QStringList out;
        for (const Ligne& l : lignes)
            if (l.texte.startsWith(debut))
                out << l.texte;
        return out;
    }

    // The mixer's strips as Logic holds them: "name [input] → output".
    QStringList tranches() const
    {
        QStringList out;
        for (const MixerStrip& s : logic->mixerStrips())
            out << s.name + QStringLiteral(" [") + s.input + QStringLiteral("] → ") + s.output;
        return out;
    }

    // Counts the File > Save presses Logic recorded, one per saved run.
    int sauvegardes() const { return int(logic->pressed().count(QStringLiteral("File > Save"))); }
};

QString echec(const QString& texte)
{
    // The expected text of a failure of kind Echec, in the format faire returns.
    return QStringLiteral("%1:%2").arg(int(ProjetError::Kind::Echec)).arg(texte);
}

} // namespace

TEST(MakeVariant, TheTemplateCopyIsOpenedBoundReroutedRenamedCheckedAndSaved)
{
    Variante v;
    ASSERT_EQ(v.faire(), QString());
    // Opened through the workspace with Logic, activating it.
    ASSERT_EQ(v.desk.openRequests().size(), 1);
    // The request names the package itself and the Logic application, and asks for activation.
    EXPECT_EQ(v.desk.openRequests().first().urls, QList<QUrl>{QUrl::fromLocalFile(v.package)});
    EXPECT_EQ(v.desk.openRequests().first().applicationPath, QStringLiteral("/Applications/Logic Pro.app"));
    EXPECT_TRUE(v.desk.openRequests().first().activates);
    // Both the organiser and Logic hold the project name without its .logicx extension.
    EXPECT_EQ(v.o.projetImpose, QStringLiteral("Stems-170-225"));
    EXPECT_EQ(v.logic->projectName(), QStringLiteral("Stems-170-225"));
    EXPECT_EQ(v.logic->app().messagingTimeout, 3.0);

    QStringList noms;
    QStringList rapports;
    QStringList fins;
    QStringList attendues;
    // Stems take buses in template order from 170; the PREMASTER is skipped, as it becomes
    // PREMASTER VKR on Bus 225, logged with Stereo Out and listed with an empty output.
    int bus = 170;
    for (const MixerStrip& s : test::stems::strips()) {
        noms << QLatin1Char('"') + s.name + QLatin1Char('"');
        if (s.name == QLatin1String("PREMASTER")) {
            fins << QStringLiteral("VARIANTE fin : PREMASTER VKR [Bus 225] → Stereo Out");
            attendues << QStringLiteral("PREMASTER VKR [Bus 225] → ");
            continue;
        }
        rapports << QStringLiteral("VARIANTE « %1 » : entrée Bus %2, sortie Bus 225").arg(s.name).arg(bus);
        fins << QStringLiteral("VARIANTE fin : %1 [Bus %2] → Bus 225").arg(s.name).arg(bus);
        attendues << QStringLiteral("%1 [Bus %2] → Bus 225").arg(s.name).arg(bus);
        ++bus;
    }
    // STEM FX, on Bus 111, went to 181.
    EXPECT_EQ(bus, 182);
    // Log order: one scan line with the quoted names, a report per re-routed stem, a final line
    // per strip, then the OK line.
    EXPECT_EQ(v.textes(), QStringList{QStringLiteral("VARIANTE 170/225 : tranches [") + noms.join(QStringLiteral(", ")) + QLatin1Char(']')}
                              + rapports + fins + QStringList{QStringLiteral("VARIANTE 170/225 : OK, enregistrée")});
    EXPECT_EQ(v.tranches(), attendues);
    EXPECT_EQ(v.sauvegardes(), 1);

    // A second call on the finished variant moves and renames nothing, and saves.
    const QStringList choisis = v.logic->chosen();
    v.lignes.clear();
    ASSERT_EQ(v.faire(), QString());
    // Still one open request: the project already in front is not opened again.
    EXPECT_EQ(v.desk.openRequests().size(), 1);
    EXPECT_EQ(v.logic->chosen(), choisis);
    EXPECT_EQ(v.tranches(), attendues);
    EXPECT_EQ(v.sauvegardes(), 2);
    EXPECT_EQ(v.textes().last(), QStringLiteral("VARIANTE 170/225 : OK, enregistrée"));
}

TEST(MakeVariant, TheReroutingTable)
{
    // Inputs on Bus 100 to 111 move to 170 + k; others stay. Outputs on Bus 255
    // move to 225; another bus or none stays. Those left fail the check, in scan
    // order; the Premaster passes.
    Variante v({aux(QStringLiteral("STEM A"), QStringLiteral("Bus 100"), QStringLiteral("Bus 255")),
                aux(QStringLiteral("STEM B"), QStringLiteral("Bus 111"), QStringLiteral("Bus 255")),
                aux(QStringLiteral("STEM C"), QStringLiteral("Bus 99"), QStringLiteral("Bus 255")),
                aux(QStringLiteral("STEM D"), QStringLiteral("Bus 112"), QStringLiteral("Bus 255")),
                aux(QStringLiteral("STEM E"), QStringLiteral("Bus 101"), QStringLiteral("Bus 3")),
                aux(QStringLiteral("STEM F"), QStringLiteral("Bus 102")), aux(QStringLiteral("Rev"), QStringLiteral("Bus 104"), QStringLiteral("Bus 255")),
                aux(QStringLiteral("PREMASTER"), QStringLiteral("Bus 255"))});
    // Failures are named in scan order; Rev, though its input is in range, is neither moved nor
    // listed.
    EXPECT_EQ(v.faire(), echec(QStringLiteral("Variante incomplète : STEM C, STEM D, STEM E, STEM F")));
    // Traced: A 100→170, B 111→181, E 101→171, F 102→172; C and D keep inputs out of range while
    // their outputs still go to Bus 225; E keeps Bus 3.
    EXPECT_EQ(v.tranches(), (QStringList{QStringLiteral("STEM A [Bus 170] → Bus 225"), QStringLiteral("STEM B [Bus 181] → Bus 225"),
                                         QStringLiteral("STEM C [Bus 99] → Bus 225"), QStringLiteral("STEM D [Bus 112] → Bus 225"),
                                         QStringLiteral("STEM E [Bus 171] → Bus 3"), QStringLiteral("STEM F [Bus 172] → "),
                                         QStringLiteral("Rev [Bus 104] → Bus 255"), QStringLiteral("PREMASTER VKR [Bus 225] → ")}));
    // A strip without an output is logged with Stereo Out.
    EXPECT_TRUE(v.textes().contains(QStringLiteral("VARIANTE « STEM F » : entrée Bus 172, sortie Stereo Out")));
    EXPECT_TRUE(v.textes().contains(QStringLiteral("VARIANTE fin : Rev [Bus 104] → Bus 255")));
    // A failed check means no save.
    EXPECT_EQ(v.sauvegardes(), 0);
    EXPECT_FALSE(v.textes().last().contains(QStringLiteral("OK")));
}

TEST(MakeVariant, PremasterCasesAndTwoStripsOfOneName)
{
    {
        SCOPED_TRACE("two PREMASTER strips: only the first");
        QList<MixerStrip> strips = test::stems::strips();
        strips << aux(QStringLiteral("PREMASTER"), QStringLiteral("Bus 255"));
        Variante v(strips);
        ASSERT_EQ(v.faire(), QString());
        const QStringList t = v.tranches();
        // The first PREMASTER is renamed and re-routed; the second keeps its name and Bus 255.
        EXPECT_EQ(t.at(t.size() - 2), QStringLiteral("PREMASTER VKR [Bus 225] → "));
        EXPECT_EQ(t.last(), QStringLiteral("PREMASTER [Bus 255] → "));
    }
    {
        SCOPED_TRACE("a Premaster off Bus 255 is renamed, keeps its input and fails the check");
        Variante v({aux(QStringLiteral("STEM A"), QStringLiteral("Bus 100"), QStringLiteral("Bus 255")), aux(QStringLiteral("PREMASTER"), QStringLiteral("Bus 7"))});
        // The failure text has an empty stem list before the semicolon, then the renamed
        // Premaster.
        EXPECT_EQ(v.faire(), echec(QStringLiteral("Variante incomplète :  ; PREMASTER VKR")));
        EXPECT_EQ(v.tranches(), (QStringList{QStringLiteral("STEM A [Bus 170] → Bus 225"), QStringLiteral("PREMASTER VKR [Bus 7] → ")}));
    }
    {
        SCOPED_TRACE("two stems of one name: both passes reach the first");
        Variante v({aux(QStringLiteral("STEM A"), QStringLiteral("Bus 100"), QStringLiteral("Bus 255")),
                    aux(QStringLiteral("STEM A"), QStringLiteral("Bus 101"), QStringLiteral("Bus 255")), aux(QStringLiteral("PREMASTER"), QStringLiteral("Bus 255"))});
        EXPECT_EQ(v.faire(), echec(QStringLiteral("Variante incomplète : STEM A")));
        // The second STEM A keeps Bus 101 and Bus 255, and the failure names STEM A once.
        EXPECT_EQ(v.tranches(), (QStringList{QStringLiteral("STEM A [Bus 170] → Bus 225"), QStringLiteral("STEM A [Bus 101] → Bus 255"),
                                             QStringLiteral("PREMASTER VKR [Bus 225] → ")}));
    }
    {
        SCOPED_TRACE("an empty mixer at the check: the pane gone after the first scan");
        Variante v({MixerStrip(QStringLiteral("Inst 1"))});
        // The previous logger is kept and called first, so lines are still recorded before the
        // pane is hidden.
        const auto journal = v.o.log;
        v.o.log = [&](const QString& l) {
            journal(l);
            if (l.startsWith(QStringLiteral("VARIANTE 170/225 : tranches")))
                v.logic->hideMixerPane();
        };
        EXPECT_EQ(v.faire(), echec(QStringLiteral("Variante incomplète :  ; PREMASTER VKR")));
        // Nothing after the scan line was logged.
        EXPECT_EQ(v.textes(), QStringList{QStringLiteral("VARIANTE 170/225 : tranches [\"Inst 1\"]")});
        EXPECT_EQ(v.sauvegardes(), 0);
    }
}

TEST(MakeVariant, OpeningAlreadyOpenLateNeverNoFileNoLogic)
{
    {
        SCOPED_TRACE("already open in front: not opened again");
        // When the mixer is opened: with the variant open at launch from its
        // package, then opened by the tool.
        const auto tranches = [](const Variante& v) {
            for (const Variante::Ligne& l : v.lignes)
                if (l.texte.startsWith(QStringLiteral("VARIANTE 170/225 : tranches")))
                    return l.atMs;
            return qint64(-1);
        };
        qint64 dejaLa = -1;
        {
            // Logic starts with the variant already open from its package.
            Variante v(test::stems::strips(), true, [](sim::SimLogic::Options& opts) {
                opts.projectName = QStringLiteral("Stems-170-225");
                opts.packagePath = joinPath(Dossiers::stems(), QStringLiteral("Stems-170-225.logicx"));
            });
            ASSERT_EQ(v.faire(), QString());
            EXPECT_TRUE(v.desk.openRequests().isEmpty());
            EXPECT_EQ(v.logic->projectNames(), QStringList{QStringLiteral("Stems-170-225")});
            EXPECT_EQ(v.textes().last(), QStringLiteral("VARIANTE 170/225 : OK, enregistrée"));
            dejaLa = tranches(v);
        }
        Variante v;
        ASSERT_EQ(v.faire(), QString());
        // Opened (0.6 s): the second look finds it, then 2 s; the rest alike (Logic
        // in front, 0.2 s, raised and bound, 0.5 s, the mixer).
        ASSERT_GT(dejaLa, 0);
        // The run that had to open the project reaches its scan 3,000 ms later than the one that
        // found it open.
        EXPECT_EQ(tranches(v) - dejaLa, 2 * 500 + 2000);
    }
    {
        SCOPED_TRACE("shown only after the sixty looks: found after the 2 s pause");
        // An opening delay of 31 s falls past the sixty looks of 0.5 s but within the 2 s pause
        // after them.
        Variante v(test::stems::strips(), true, [](sim::SimLogic::Options& opts) { opts.delays.open = 31s; });
        ASSERT_EQ(v.faire(), QString());
        // No windows line is written on this run.
        EXPECT_TRUE(v.textes(QStringLiteral("VARIANTE fenêtres")).isEmpty());
    }
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "the open request refused" : "never shown");
        // 40 s is past both the looks and the pause.
        Variante v(test::stems::strips(), true, [](sim::SimLogic::Options& opts) { opts.delays.open = 40s; });
        if (refuse)
            v.desk.refuseOpening({}, QStringLiteral("refusé"));
        EXPECT_EQ(v.faire(), echec(QStringLiteral("La variante ne s’est pas ouverte dans Logic : rien n’a été modifié.")));
        // The only VARIANTE line lists the windows Logic had open.
        EXPECT_EQ(v.textes(), QStringList{QStringLiteral("VARIANTE fenêtres : Essai - Tracks")});
        // Sixty looks 0.5 s apart, 2 s, Logic in front, 0.2 s.
        EXPECT_EQ(v.lignes.last().atMs, 60 * 500 + 2000 + 200);
        // After the failure no project name is imposed and the mixer handle stays null.
        EXPECT_FALSE(v.o.projetImpose);
        EXPECT_TRUE(v.o.mixer.isNull());
    }
    {
        SCOPED_TRACE("no file");
        // No copy is made, so the run stops before any open request or log line.
        Variante v(test::stems::strips(), false);
        EXPECT_EQ(v.faire(), echec(QStringLiteral("Fichier Stems-170-225.logicx absent")));
        EXPECT_TRUE(v.desk.openRequests().isEmpty());
        EXPECT_TRUE(v.lignes.isEmpty());
    }
    {
        SCOPED_TRACE("Logic not running");
        // A desktop with no SimLogic at all.
        test::TempHome home;
        sim::SimDesktop desk;
        ProjectOrganizer o;
        o.log = [](const QString&) {};
        try {
            o.makeVariant(170, 225);
            // Reached only if makeVariant returned instead of throwing.
            ADD_FAILURE() << "went on without Logic";
        } catch (const ProjetError& e) {
            EXPECT_EQ(e.kind(), ProjetError::Kind::LogicAbsent);
        }
        // The organiser holds no Logic after the failure.
        EXPECT_FALSE(o.logic());
    }
}

TEST(MakeVariant, WithoutFileSaveInTheMenuTheVariantIsNotReportedSaved)
{
    Variante v;
    // Removing File › Save from Logic's menu makes the save step fail after the re-routing.
    v.logic->item({QStringLiteral("File"), QStringLiteral("Save")})->detach();
    EXPECT_EQ(v.faire(), echec(QStringLiteral("Variante non enregistrée : menu Fichier › Enregistrer introuvable.")));
    EXPECT_FALSE(v.textes().last().contains(QStringLiteral("OK")));
    // The last log line is the PREMASTER final line; the OK line is never written.
    EXPECT_TRUE(v.textes().last().startsWith(QStringLiteral("VARIANTE fin : PREMASTER VKR")));
    // The re-routing stays in the open project.
    EXPECT_EQ(v.tranches().first(), QStringLiteral("STEM Cordes [Bus 170] → Bus 225"));
}
