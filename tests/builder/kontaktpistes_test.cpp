// Kontakt instruments as tracks on the simulated Logic in virtual time: a track
// from a model patch, the instrument loaded by the real Lua interpreter through
// the bridge, Kontakt 8's crashes, the kept track reused for the next instrument
// of a family, and the channel strip filed as a patch under its vendor and bank.

#include "builder/kontaktpistes.h"

#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "kontakt/logiccapturer.h"
#include "library/bibliotheque.h"
#include "library/classeur.h"
#include "library/patch.h"
#include "patches/modelesfamilles.h"
#include "platform/defaults.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/workspace.h"
#include "simdesktop/simlogic.h"
#include "support/logichooks.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;
using Track = sim::SimTracks::Track;

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString racine()
{
    return Bibliotheque::racineLogic();
}

// How a call ended.
enum class Fin { Retour, Stop, Annule };

// A temporary home first: the step log, the patches and the bridge go there.
struct AvecHome {
    test::TempHome home;
};

// The simulated Logic in front, French, its project open with one track "Piano"
// selected, and a builder connected to it whose log is recorded.
struct Banc : AvecHome {
    explicit Banc(const std::function<void(sim::SimLogic::Options&)>& configure = {})
    {
        sim::SimLogic::Options options;
        options.language = Language::French;
        options.libraryItem = sim::SimLogic::LibraryItem::ShowHide;
        if (configure)
            configure(options);
        logic = std::make_unique<sim::SimLogic>(desk, std::move(options));
        desk.setFrontmost(logic->pid());
        b.logic = workspace().runningApplication(logic->pid());
        b.app = accessibility().applicationElement(logic->pid());
        logic->tracks().setTracks({{.name = QStringLiteral("Piano")}});
        logic->tracks().select({0});
    }

    // An instrument found on disk: its ".nki" file written.
    Patch instrument(const QString& nom, const QString& famille = QStringLiteral("violon"), const QString& editeur = QStringLiteral("Acme"),
                     const QString& banque = QStringLiteral("Strings"))
    {
        const QString nki = home.home(QStringLiteral("Libraries/") + banque + QLatin1Char('/') + nom + QStringLiteral(".nki"));
        return Patch(nki, editeur, banque, nom, famille, 3, QString(), QStringLiteral("Kontakt"), home.write(nki, "nki"));
    }
    // The same, its file missing: Kontakt answers with an error.
    Patch absent(const QString& nom, const QString& famille = QStringLiteral("violon"))
    {
        const QString nki = home.home(QStringLiteral("Libraries/Strings/") + nom + QStringLiteral(".nki"));
        return Patch(nki, QStringLiteral("Acme"), QStringLiteral("Strings"), nom, famille, 3, QString(), QStringLiteral("Kontakt"), nki);
    }

    // A family template installed: its bundle in the patch folder and the Library
    // showing it with its colour.
    void modele(const QString& famille, int couleur)
    {
        home.write(joinPath(ModelesKontakt::chemin(famille), QStringLiteral("#Root.cst")), "cst");
        logic->kontaktTracks().patches << sim::SimLogic::KontaktPatch{ModelesKontakt::nom(famille), couleur};
    }

    Fin appeler(const std::function<void()>& fn)
    {
        try {
            fn();
        } catch (const BuildError& e) {
            return e.isStop() ? Fin::Stop : Fin::Retour;
        } catch (const TaskCancelled&) {
            return Fin::Annule;
        }
        return Fin::Retour;
    }

    bool creer(const Patch& p)
    {
        bool out = false;
        EXPECT_EQ(appeler([&] { out = Builder::creerKontakt(b, p); }), Fin::Retour);
        return out;
    }

    QStringList pistes() const { return logic->tracks().names(); }
    Track piste(const QString& nom) const
    {
        for (const Track& t : logic->tracks().tracks())
            if (t.name == nom)
                return t;
        return {};
    }
    // The menu paths pressed that colour a track.
    int couleurs() const
    {
        int n = 0;
        for (const QString& p : logic->pressed())
            n += p.contains(QStringLiteral("couleur"), Qt::CaseInsensitive);
        return n;
    }
    // Log lines, and step-log lines without their time.
    QStringList lignes() const { return journal.textes(); }
    static QStringList etapes() { return test::etapes(); }
    static bool contient(const QStringList& lignes, const QString& debut)
    {
        return std::any_of(lignes.cbegin(), lignes.cend(), [&](const QString& l) { return l.startsWith(debut); });
    }

    sim::SimDesktop desk;
    std::unique_ptr<sim::SimLogic> logic;
    LogicBuilder b;
    test::Journal journal{b};
};

} // namespace

// ---------------------------------------------------------------- end to end

TEST(KontaktPistes, TwoInstrumentsOfAFamilyInPatchMakingModeShareOneTrackAndAreFiledUnderTheirVendorAndBank)
{
    Banc banc;
    banc.modele(QStringLiteral("violon"), 13);
    banc.b.genererPatches = true;
    const Patch premier = banc.instrument(QStringLiteral("Violin Ensemble"));
    const Patch second = banc.instrument(QStringLiteral("Violin Solo"), QStringLiteral("violon"), QStringLiteral("Acme"), QStringLiteral("Soloists"));

    EXPECT_TRUE(banc.creer(premier));
    EXPECT_TRUE(banc.creer(second));

    // One track, made from the family's template, named after the first instrument.
    EXPECT_EQ(banc.pistes(), (QStringList{QStringLiteral("Piano"), QStringLiteral("Violin Ensemble")}));
    EXPECT_EQ(banc.logic->loadedPatches(), QStringList{ModelesKontakt::nom(QStringLiteral("violon"))});
    EXPECT_EQ(banc.piste(QStringLiteral("Violin Ensemble")).color, 13);
    EXPECT_EQ(banc.couleurs(), 0);
    ASSERT_TRUE(banc.logic->trackKontakt(1));
    EXPECT_EQ(banc.logic->trackKontakt(1)->scriptsRun(), (QStringList{LogicCapturer::luaScript(), LogicCapturer::luaScript()}));
    EXPECT_EQ(banc.logic->trackInstrument(1), QStringLiteral("Violin Solo"));

    // Two patches, each filed under its vendor and bank, each holding its instrument.
    const QString a = joinPath(racine(), QStringLiteral("Acme/Strings/Violin Ensemble.patch"));
    const QString c = joinPath(racine(), QStringLiteral("Acme/Soloists/Violin Solo.patch"));
    EXPECT_TRUE(readText(a + QStringLiteral("/#Root.cst")).contains(QStringLiteral("Kontakt 8: Violin Ensemble")));
    EXPECT_TRUE(readText(c + QStringLiteral("/#Root.cst")).contains(QStringLiteral("Kontakt 8: Violin Solo")));
    EXPECT_FALSE(QFileInfo::exists(joinPath(racine(), QStringLiteral("Violin Ensemble.patch"))));
    EXPECT_EQ(banc.b.patchesEnregistres, 2);
    ASSERT_TRUE(banc.b.pisteKontakt.has_value());
    EXPECT_EQ(banc.b.pisteKontakt->famille, QStringLiteral("violon"));
    EXPECT_EQ(banc.b.pisteKontakt->dernier, QStringLiteral("Violin Solo"));
    EXPECT_EQ(banc.lignes().filter(QStringLiteral("enregistré en patch")),
              (QStringList{QStringLiteral("✓ « Violin Ensemble » enregistré en patch (Acme › Strings)"),
                           QStringLiteral("✓ « Violin Solo » enregistré en patch (Acme › Soloists)")}));
    EXPECT_TRUE(Banc::etapes().contains(QStringLiteral("piste gardée : « Violin Solo » enregistré")));
    EXPECT_TRUE(banc.logic->kontaktCrashes().isEmpty());
}
