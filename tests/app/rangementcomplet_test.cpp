// A whole tidy from the window's state down to the simulated Logic, on the
// organiser the executable installs, in virtual time: the tracks read, renamed,
// coloured and routed by family, the stacks closed again, the summary and the
// tracks handed to the arrangement; Escape stops it.

#include "app/cablage.h"

#include "state/environnement.h"
#include "state/organisateurlogic.h"

#include "library/classeur.h"
#include "organiser/projectorganizer.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "simdesktop/simlogic.h"
#include "support/modeleeffets.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Kind = tt::sim::SimTracks::Kind;
using Track = tt::sim::SimTracks::Track;
using MixerStrip = tt::sim::SimLogic::MixerStrip;
using tt::sim::SimLine;

SimLine ligne(const QString& text, double x, double y, double w = 0.2, double h = 0.02)
{
    return SimLine{text, QRectF(x, y, w, h), {}};
}

// Kontakt's default view: the rack slot's name above its channel field and "out".
tt::sim::SimLogic::PlayerWindow fenetreKontakt(const QString& nom)
{
    tt::sim::SimLogic::PlayerWindow w;
    w.lines = {ligne(nom, 0.3, 0.806, 0.2, 0.024), ligne(QStringLiteral("omni"), 0.33, 0.78, 0.04, 0.018),
               ligne(QStringLiteral("out"), 0.41, 0.78, 0.03, 0.018)};
    return w;
}

// SINE's page with its loaded articulation.
tt::sim::SimLogic::PlayerWindow fenetreSine(const QString& nom)
{
    tt::sim::SimLogic::PlayerWindow w;
    w.lines = {ligne(QStringLiteral("Loaded Articulations"), 0.3, 0.8, 0.3, 0.03), ligne(nom, 0.3, 0.7)};
    return w;
}

// The executable's wiring first, its organiser kept; then the window state's
// environment on the simulated desktop, whose services replace the wiring's, and
// the wiring's organiser installed again over the fake one.
struct Cablee {
    tt::test::TempHome home;
    App::Cablage cablage;
    std::shared_ptr<tt::IOrganisateur> reel = tt::registry().find<tt::IOrganisateur>();
};

tt::sim::SimLogic::Options projet(const QString& package)
{
    tt::sim::SimLogic::Options o;
    o.language = tt::sim::SimLogic::Language::French;
    o.packagePath = package;
    o.mixer.filterRow = true;
    o.mixer.strips = {MixerStrip(QStringLiteral("Inst 1"), MixerStrip::Kind::Instrument, QStringLiteral("Kontakt 8")),
                      MixerStrip(QStringLiteral("Cordes"), MixerStrip::Kind::Aux, QStringLiteral("Bus 20")),
                      MixerStrip(QStringLiteral("Inst 2"), MixerStrip::Kind::Instrument, QStringLiteral("SINE Player")),
                      MixerStrip(QStringLiteral("Voix"), MixerStrip::Kind::Audio, QStringLiteral("Entrée 1")),
                      MixerStrip(QStringLiteral("Inst 3"), MixerStrip::Kind::Instrument, QStringLiteral("Kontakt 8")),
                      MixerStrip(QStringLiteral("Inst 4"), MixerStrip::Kind::Instrument, QStringLiteral("Kontakt 8"))};
    return o;
}

struct Complet : Cablee, fakes::Environnement {
    QString package = tt::joinPath(Cablee::home.home(QStringLiteral("Projets")), QStringLiteral("Essai.logicx"));
    tt::sim::SimLogic logic{desk, projet(package)};
    tt::ScopedServices scope2;

    Complet()
    {
        QDir().mkpath(package);
        QFile f(tt::joinPath(package, QStringLiteral("projet")));
        (void)f.open(QIODevice::WriteOnly);
        scope2.install<tt::IOrganisateur>(reel);
        desk.setAccessibilityTrusted(true);
        desk.setScreenCaptureAllowed(true);
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks({Track{.name = QStringLiteral("Inst 1"), .plugin = QStringLiteral("Kontakt 8")},
                                  Track{.name = QStringLiteral("Cordes"), .kind = Kind::SummingStack, .open = false},
                                  Track{.name = QStringLiteral("Inst 2"), .level = 1, .plugin = QStringLiteral("SINE Player")},
                                  Track{.name = QStringLiteral("Voix"), .kind = Kind::Audio},
                                  Track{.name = QStringLiteral("Inst 3"), .plugin = QStringLiteral("Kontakt 8")},
                                  Track{.name = QStringLiteral("Inst 4"), .plugin = QStringLiteral("Kontakt 8")}});
        logic.setPlayerWindow(QStringLiteral("Inst 1"), fenetreKontakt(QStringLiteral("Horns")));
        logic.setPlayerWindow(QStringLiteral("Inst 2"), fenetreSine(QStringLiteral("Cellos Legato")));
        logic.setPlayerWindow(QStringLiteral("Inst 3"), tt::sim::SimLogic::PlayerWindow{});
        logic.setPlayerWindow(QStringLiteral("Inst 4"), fenetreKontakt(QStringLiteral("Cellos Pizzicato")));
        etat->setRangerNom(true);
        etat->setRangerCouleur(true);
        etat->setRangerRouting(true);
        etat->setStems(false);
        etat->setEffets(false);
        etat->setTrackStacks(true);
        etat->setParBanque(false);
    }
};

} // namespace

TEST(RangementComplet, TheOrganiserInstalledIsTheStateLibrarysOwn)
{
    Cablee c;
    EXPECT_NE(std::dynamic_pointer_cast<OrganisateurLogic>(c.reel), nullptr);
}

TEST(RangementComplet, EscapeDuringTheTrackPassStopsTheTidyWhereItIs)
{
    Complet r;
    // Escape once the first track took its instrument's name: the key watch is
    // in place once organiser() has returned.
    std::atomic<bool> pret{false};
    std::function<void()> guetter = [&] {
        if (!r.logic.tracks().names().contains(QStringLiteral("Horns"))) {
            r.desk.clock().schedule(100ms, guetter);
            return;
        }
        while (!pret)
            std::this_thread::yield();
        r.touches.presser(tt::keys::Escape, 0);   // the user's keyboard
    };
    r.desk.clock().schedule(100ms, guetter);
    r.etat->organiser();
    pret = true;
    r.attendreFin();
    EXPECT_EQ(r.etat->bilan(), std::optional<QString>(QStringLiteral("Rangement arrêté.")));
    // Nothing undone, nothing more done: the stack stays open, no arrangement.
    EXPECT_EQ(r.logic.tracks().names(), (QStringList{QStringLiteral("Horns"), QStringLiteral("Cordes"), QStringLiteral("Inst 2"),
                                                     QStringLiteral("Voix"), QStringLiteral("Inst 3"), QStringLiteral("Inst 4")}));
    EXPECT_TRUE(r.logic.tracks().tracks().at(1).open);
    EXPECT_TRUE(r.constructeur.appelsRanger.isEmpty());
    EXPECT_EQ(r.touches.actifs(), 0);
}

TEST(RangementComplet, AProjectIsRenamedColouredAndRoutedByFamilyAndTheSummaryTold)
{
    Complet r;
    const auto classement = [](const QString& nom) { return Classeur::classer({nom + QLatin1Char('\t')}).value(0); };
    const Classement cors = classement(QStringLiteral("Horns"));
    const Classement celles = classement(QStringLiteral("Cellos Legato"));
    const Classement pizz = classement(QStringLiteral("Cellos Pizzicato"));
    ASSERT_TRUE(pizz.family == celles.family && pizz.color == celles.color && pizz.bus == celles.bus);
    ASSERT_NE(cors.family, celles.family);
    ASSERT_TRUE(cors.color >= 0 && celles.color >= 0 && cors.color != celles.color && cors.bus != celles.bus);

    r.etat->organiser();
    r.attendreFin();

    // Each family in its colour and routed to its stem bus, the two cello tracks
    // (one inside the stack) as one selection; the audio track and the track that
    // could not be read as they were; the stack closed again.
    const QList<Track> pistes = r.logic.tracks().tracks();
    QStringList noms, sorties;
    QList<int> couleurs;
    for (const Track& t : pistes) {
        noms << t.name;
        sorties << t.output;
        couleurs << t.color;
    }
    const QString busCors = QStringLiteral("Bus %1").arg(cors.bus);
    const QString busCelles = QStringLiteral("Bus %1").arg(celles.bus);
    EXPECT_EQ(noms, (QStringList{QStringLiteral("Horns"), QStringLiteral("Cordes"), QStringLiteral("Cellos Legato"),
                                 QStringLiteral("Voix"), QStringLiteral("Inst 3"), QStringLiteral("Cellos Pizzicato")}));
    EXPECT_EQ(couleurs, (QList<int>{cors.color, -1, celles.color, -1, -1, celles.color}));
    EXPECT_EQ(sorties, (QStringList{busCors, QString(), busCelles, QString(), QString(), busCelles}));
    EXPECT_FALSE(pistes.at(1).open);
    int commandes = 0;
    for (const tt::sim::PostedEvent& e : r.desk.events())
        if (e.event.kind == tt::EventKind::MouseDown && (e.event.flags & tt::keys::CommandFlag))
            ++commandes;
    EXPECT_EQ(commandes, 1);

    EXPECT_EQ(r.etat->bilan(),
              std::optional<QString>(QStringLiteral("Projet rangé : 3 piste(s) renommée(s), 3 routée(s). Non lues : Inst 3.")));
    const QStringList journal = r.etat->journal();
    EXPECT_TRUE(journal.contains(QStringLiteral("famille %1 : 1 piste(s), couleur %2, Bus %3").arg(cors.family).arg(cors.color).arg(cors.bus)))
        << journal.join(u'\n').toStdString();
    EXPECT_TRUE(journal.contains(
        QStringLiteral("famille %1 : 2 piste(s), couleur %2, Bus %3").arg(celles.family).arg(celles.color).arg(celles.bus)));

    // The tracks read, by track number, handed to the arrangement.
    ASSERT_EQ(r.constructeur.appelsRanger.size(), 1);
    EXPECT_EQ(r.constructeur.appelsRanger.first().pistes,
              (QList<PisteRangee>{{QStringLiteral("Horns"), cors.family, QString()},
                                  {QStringLiteral("Cellos Legato"), celles.family, QString()},
                                  {QStringLiteral("Cellos Pizzicato"), celles.family, QString()}}));
    EXPECT_FALSE(r.constructeur.appelsRanger.first().parBanque);
}

TEST(RangementComplet, WithStemsAndEffectsTheTemplatesReturnsAreImportedAndRoutedToTheEffectsStemBeforeTheFamilies)
{
    Complet r;
    r.logic.outputMenu().busCount = 256;
    ASSERT_FALSE(tt::test::ecrireModeleEffets().isEmpty());
    tt::test::ImportFictif import{r.logic};
    // The stems pass stood in for: the stems on another layout than the template's
    // (stem buses 100 … on 140 …, the effects stem on 151, the premaster on 235).
    auto organisateur = std::dynamic_pointer_cast<OrganisateurLogic>(r.reel);
    ASSERT_NE(organisateur, nullptr);
    organisateur->preparer = [&import](ProjectOrganizer& o) {
        o.passes.setupStems = [&o](const QList<StemDef>& stems, const ProjetOptions&, ProjetBilan& b) {
            for (const StemDef& s : stems)
                o.busMap.insert(s.bus, s.bus + 40);
            o.fxStemBusEffectif = 151;
            o.premasterBus = 235;
            b.stemsCrees += int(stems.size());
            b.premasterCree = true;
        };
        o.passes.importTemplate = [&import](const QString& url, const ProjectOrganizer::Keep& keep) { return import(url, keep); };
    };
    const Classement cors = Classeur::classer({QStringLiteral("Horns\t")}).value(0);
    ASSERT_GE(cors.bus, 100);

    r.etat->setStems(true);
    r.etat->setEffets(true);
    r.etat->organiser();
    r.attendreFin();
    organisateur->preparer = {};

    // The template's returns and effects stem came in, the returns sending to the
    // effects stem, which sends to the premaster.
    EXPECT_EQ(import.prises, (QStringList{QStringLiteral("Reverb 1"), QStringLiteral("Reverb 2"), QStringLiteral("Delay"),
                                          QStringLiteral("FX"), QStringLiteral("STEM FX")}));
    QMap<QString, QPair<QString, QString>> routage;
    for (const MixerStrip& s : r.logic.mixerStrips())
        routage.insert(s.name, {s.input, s.output});
    for (const char* retour : {"Reverb 1", "Reverb 2", "Delay", "FX"})
        EXPECT_EQ(routage.value(QString::fromUtf8(retour)).second, QStringLiteral("Bus 151")) << retour;
    EXPECT_EQ(routage.value(QStringLiteral("STEM FX")), qMakePair(QStringLiteral("Bus 151"), QStringLiteral("Bus 235")));

    // Then the families, on the stems' buses of this layout.
    const QStringList journal = r.etat->journal();
    const qsizetype routee = journal.indexOf(QStringLiteral("« FX » → Bus 151"));
    const qsizetype famille = journal.indexOf(QStringLiteral("famille %1 : 1 piste(s), couleur %2, Bus %3").arg(cors.family).arg(cors.color).arg(cors.bus));
    ASSERT_GE(routee, 0) << journal.join(u'\n').toStdString();
    EXPECT_GT(famille, routee) << journal.join(u'\n').toStdString();
    EXPECT_EQ(r.logic.tracks().tracks().first().output, QStringLiteral("Bus %1").arg(cors.bus + 40));
    for (const QString& l : journal)
        EXPECT_FALSE(l.startsWith(QStringLiteral("bus d’effets / STEM FX : "))) << l.toStdString();

    EXPECT_EQ(r.etat->bilan(),
              std::optional<QString>(QStringLiteral("Projet rangé : 3 piste(s) renommée(s), 3 routée(s). Non lues : Inst 3.")));
}
