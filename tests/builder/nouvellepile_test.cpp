// A new Track Stack made of a block of headers: the selection by clicks, the menu
// and Logic's stack sheet, the new header recognised, renamed and routed, on the
// simulated Logic in virtual time.

#include "builder/nouvellepile.h"

#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "builder/listepistes.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include "scenepistes.h"

#include <gtest/gtest.h>

using namespace tt;
using namespace std::chrono_literals;
using Builder::Header;
using Kind = sim::SimTracks::Kind;
using Track = sim::SimTracks::Track;
using Shown = sim::SimTracks::SelectionShown;
using Language = sim::SimLogic::Language;

namespace {

const QString kCordes = QStringLiteral("Cordes");

// How a call ended.
enum class Fin { Vrai, Faux, Stop, Annule };

// A temporary home first: the builder's journal looks there.
struct AvecHome {
    test::TempHome home;
};

struct Banc : AvecHome, scenepistes::Banc {
    explicit Banc(sim::SimLogic::Options options = {})
        : scenepistes::Banc(std::move(options))
    {
    }

    // The shown headers bearing these names, one after the other.
    QList<Header> bloc(const QStringList& noms)
    {
        b.headerParent = {};
        const std::optional<QList<Header>> found = Builder::findBlock(Builder::visibleHeaders(b), noms);
        if (!found) {
            ADD_FAILURE() << "no block " << noms.join(QLatin1Char(',')).toStdString();
            return {};
        }
        return *found;
    }
    // The shown headers of these names, in that order (a block or not).
    QList<Header> entetes(const QStringList& noms)
    {
        b.headerParent = {};
        const QList<Header> shown = Builder::visibleHeaders(b);
        QList<Header> out;
        for (const QString& n : noms)
            for (const Header& h : shown)
                if (h.name == n)
                    out << h;
        return out;
    }

    Fin creer(const QList<Header>& bloc, const QString& label = kCordes, std::optional<int> bus = std::nullopt, bool dossier = false)
    {
        desk.clearEvents();
        try {
            return Builder::createStack(b, bloc, label, bus, dossier) ? Fin::Vrai : Fin::Faux;
        } catch (const BuildError& e) {
            return e.isStop() ? Fin::Stop : Fin::Faux;
        } catch (const TaskCancelled&) {
            return Fin::Annule;
        }
    }

    // The modifiers of the button-downs since the call began.
    QList<quint64> clics() const
    {
        QList<quint64> out;
        for (const sim::PostedEvent& e : events(EventKind::MouseDown))
            out << e.event.flags;
        return out;
    }
    // The key codes of the flags-changed events.
    QList<quint16> relachements() const
    {
        QList<quint16> out;
        for (const sim::PostedEvent& e : events(EventKind::FlagsChanged))
            out << e.event.keyCode;
        return out;
    }

    QStringList lignes() const { return journal.textes(); }
    QStringList noms() { return logic.tracks().names(); }
    int indice(const QString& nom) { return int(logic.tracks().names().indexOf(nom)); }
    Track piste(const QString& nom) { return logic.tracks().tracks().at(indice(nom)); }
};

constexpr quint64 kShift = keys::ShiftFlag;
constexpr quint64 kCommand = keys::CommandFlag;
const QList<quint16> kRelache{55, 54, 56, 60, 58, 61, 59, 62};

QStringList numeros(std::initializer_list<int> n)
{
    QStringList out;
    for (const int i : n)
        out << QStringLiteral("T%1").arg(i);
    return out;
}

QString ligneCreee(const QString& sorte, const QString& label, int n)
{
    return QStringLiteral("✓ Track Stack %1 : %2 (%3 élément(s))").arg(sorte, label).arg(n);
}

QString renommee(const QString& label = kCordes)
{
    return QStringLiteral("✓ pile renommée « %1 »").arg(label);
}

} // namespace

TEST(CreateStack, TheTracksAreSelectedByAPlainClickThenShiftOrCommandAndAPartialReadBackOnceAgain)
{
    struct Case {
        const char* what;
        QList<int> pistes;        // track numbers
        Shown shown;
        QList<quint64> clics;     // the button-downs' modifiers
        int relachements;         // modifier releases
    };
    const Case cases[] = {
        {"one header: one plain click, no verification", {5}, Shown::First, {0}, 1},
        {"5, 6, 7: plain, Shift on the last", {5, 6, 7}, Shown::All, {0, kShift}, 1},
        {"5, 7, 8: plain, Command on each further one, no verification", {5, 7, 8}, Shown::First, {0, kCommand, kCommand}, 1},
        {"5, 6, 7 read back partly: selected again once with Command", {5, 6, 7}, Shown::First, {0, kShift, 0, kCommand, kCommand}, 2},
        {"5, 6, 7 none read as selected: taken as done", {5, 6, 7}, Shown::None, {0, kShift}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        options.tracks.selectionShown = c.shown;
        Banc banc(options);
        banc.tracks().setTracks(sim::SimTracks::numbered(10));
        QStringList noms;
        for (const int n : c.pistes)
            noms << QStringLiteral("T%1").arg(n);
        const QList<Header> bloc = banc.entetes(noms);
        ASSERT_EQ(bloc.size(), noms.size());

        ASSERT_EQ(banc.creer(bloc), Fin::Vrai);
        // The clicks before the new stack's own.
        EXPECT_EQ(banc.clics().mid(0, c.clics.size()), c.clics);
        EXPECT_EQ(banc.clics().size(), c.clics.size() + 1);
        QList<quint16> relache;
        for (int i = 0; i < c.relachements; ++i)
            relache << kRelache;
        EXPECT_EQ(banc.relachements(), relache);
        // The stack holds exactly those tracks, in their order.
        const int pile = banc.indice(kCordes);
        ASSERT_GE(pile, 0);
        QStringList membres;
        for (const int i : banc.tracks().members(pile))
            membres << banc.noms().at(i);
        EXPECT_EQ(membres, noms);
        EXPECT_EQ(banc.desk.heldModifiers(), 0u);
    }
}

TEST(CreateStack, AStopBetweenCommandClicksEndsTheCallBeforeTheMenu)
{
    Banc banc;
    banc.tracks().setTracks(sim::SimTracks::numbered(10));
    const QList<Header> bloc = banc.entetes(numeros({2, 4, 6}));
    // The user's Escape as the first Command-click takes.
    banc.tracks().addObserver([&] {
        if (banc.tracks().selected().size() == 2)
            banc.b.requestStop();
    });
    EXPECT_EQ(banc.creer(bloc), Fin::Stop);
    EXPECT_EQ(banc.clics(), (QList<quint64>{0, kCommand}));
    EXPECT_TRUE(banc.logic.pressed().isEmpty());
    EXPECT_TRUE(banc.lignes().isEmpty());
}

TEST(CreateStack, AnEmptyBlockIsFalseAtOnceWithNothingPressedOrLogged)
{
    Banc banc;
    banc.tracks().setTracks(sim::SimTracks::numbered(3));
    const qint64 avant = banc.desk.clock().monotonicMs();
    EXPECT_EQ(banc.creer({}), Fin::Faux);
    EXPECT_TRUE(banc.desk.events().isEmpty());
    EXPECT_TRUE(banc.lignes().isEmpty());
    EXPECT_EQ(banc.desk.clock().monotonicMs(), avant);
}

TEST(CreateStack, TheMenuInEachLanguageAndTheSheetAnsweredWithTheKindAsked)
{
    struct Case {
        const char* what;
        Language language;
        bool dossier;
        const char* presse;
        Kind sorte;
        const char* ligne;
    };
    const Case cases[] = {
        {"English Logic, summing", Language::English, false, "Track > Create Track Stack…", Kind::SummingStack, "de sommation"},
        {"French Logic, folder", Language::French, true, "Piste > Créer une Track Stack…", Kind::FolderStack, "de dossiers"},
        {"Spanish Logic, summing", Language::Spanish, false, "Pista > Crear Track Stack…", Kind::SummingStack, "de sommation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc({.language = c.language});
        banc.tracks().setTracks(sim::SimTracks::numbered(6));
        EXPECT_EQ(banc.creer(banc.bloc(numeros({2, 3, 4})), kCordes, std::nullopt, c.dossier), Fin::Vrai);
        EXPECT_EQ(banc.logic.pressed(), QStringList{QString::fromUtf8(c.presse)});
        EXPECT_EQ(banc.lignes(), (QStringList{ligneCreee(QString::fromUtf8(c.ligne), kCordes, 3), renommee()}));
        EXPECT_EQ(banc.noms(), (QStringList{QStringLiteral("T1"), kCordes, QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4"),
                                            QStringLiteral("T5"), QStringLiteral("T6")}));
        EXPECT_EQ(banc.piste(kCordes).kind, c.sorte);
        EXPECT_EQ(banc.logic.stackSheet(), nullptr);
    }
}

TEST(CreateStack, AMenuOrASheetNotFoundIsLoggedAndFalse)
{
    // The menu's item is not there.
    {
        Banc banc;
        banc.tracks().setTracks(sim::SimTracks::numbered(4));
        banc.logic.createStackItem()->detach();
        const qint64 avant = banc.desk.clock().monotonicMs();
        EXPECT_EQ(banc.creer(banc.bloc(numeros({1, 2}))), Fin::Faux);
        EXPECT_EQ(banc.lignes(), QStringList{QStringLiteral("✗ menu Piste › Créer une Track Stack… introuvable")});
        EXPECT_TRUE(banc.events(EventKind::KeyDown).isEmpty());
        // Only the selection's time.
        EXPECT_LT(banc.desk.clock().monotonicMs() - avant, 2000);
    }
    // A sheet that never comes, or one without the kind's option: 25 looks, then
    // Escape, which closes a sheet left there.
    for (const bool sheet : {false, true}) {
        SCOPED_TRACE(sheet);
        Banc banc;
        banc.tracks().setTracks(sim::SimTracks::numbered(4));
        if (sheet)
            banc.logic.stacksScene().options = std::nullopt;
        else
            banc.logic.stacksScene().sheet = std::nullopt;
        const QList<Header> bloc = banc.bloc(numeros({1, 2}));
        EXPECT_EQ(banc.creer(bloc), Fin::Faux);
        EXPECT_EQ(banc.lignes(), QStringList{QStringLiteral("✗ fenêtre « Créer une Track Stack » introuvable")});
        const QList<sim::PostedEvent> keys = banc.events(EventKind::KeyDown);
        ASSERT_EQ(keys.size(), 1);
        EXPECT_EQ(keys.first().event.keyCode, keys::Escape);
        EXPECT_EQ(keys.first().frontmostPid, banc.logic.pid());
        // About 25 looks 0.2 s apart after the menu.
        const QList<sim::PostedEvent> downs = banc.events(EventKind::MouseDown);
        EXPECT_GE(keys.first().atMs - downs.last().atMs, 5000);
        EXPECT_LT(keys.first().atMs - downs.last().atMs, 6500);
        EXPECT_EQ(banc.logic.stackSheet(), nullptr);
        EXPECT_EQ(banc.noms(), numeros({1, 2, 3, 4}));
    }
}

TEST(CreateStack, ALateSheetOrLateOptionsAreFoundOnALaterLookWithNothingSaidOfTheWait)
{
    for (const bool lateOptions : {false, true}) {
        SCOPED_TRACE(lateOptions);
        Banc banc;
        banc.tracks().setTracks(sim::SimTracks::numbered(4));
        if (lateOptions)
            banc.logic.stacksScene().options = 2s;   // the Create button alone meanwhile
        else
            banc.logic.stacksScene().sheet = 3s;
        EXPECT_EQ(banc.creer(banc.bloc(numeros({2, 3}))), Fin::Vrai);
        EXPECT_EQ(banc.lignes(), (QStringList{ligneCreee(QStringLiteral("de sommation"), kCordes, 2), renommee()}));
        EXPECT_EQ(banc.piste(kCordes).kind, Kind::SummingStack);
        EXPECT_TRUE(banc.events(EventKind::KeyDown).isEmpty());
    }
}

TEST(CreateStack, TheNewHeaderIsTheOneTheStacksShownBeforeDoNotAccountFor)
{
    struct Case {
        const char* what;
        QList<Track> apres;         // after T1 … T3, the stack's tracks
        QStringList noms;           // afterwards
    };
    const auto pile = [](const QString& nom) {
        return QList<Track>{{.name = nom, .kind = Kind::SummingStack}, {.name = nom + QStringLiteral(" a"), .level = 1}};
    };
    const Case cases[] = {
        {"the only stack", {{.name = QStringLiteral("T4")}}, {kCordes, "T1", "T2", "T3", "T4"}},
        {"two of the new one's name before: the third from the bottom", pile(QStringLiteral("Sum 3")) + pile(QStringLiteral("Sum 3")),
         {kCordes, "T1", "T2", "T3", "Sum 3", "Sum 3 a", "Sum 3", "Sum 3 a"}},
        {"above older stacks keeping their names", pile(QStringLiteral("Cuivres")) + pile(QStringLiteral("Bois")),
         {kCordes, "T1", "T2", "T3", "Cuivres", "Cuivres a", "Bois", "Bois a"}},
        {"above a stack named as Logic names them", pile(QStringLiteral("Sum 1")), {kCordes, "T1", "T2", "T3", "Sum 1", "Sum 1 a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Banc banc;
        banc.tracks().setTracks(sim::SimTracks::numbered(3) + c.apres);
        EXPECT_EQ(banc.creer(banc.bloc(numeros({1, 2, 3}))), Fin::Vrai);
        EXPECT_EQ(banc.noms(), c.noms);
        EXPECT_EQ(banc.lignes(), (QStringList{ligneCreee(QStringLiteral("de sommation"), kCordes, 3), renommee()}));
        EXPECT_EQ(banc.tracks().selected(), QList<int>{0});
    }
}

namespace {
// T1 … T3, twelve tracks, then the stack named so at the bottom of the view
// (pushed out of it when a track comes above), more tracks and the stack
// "Cuivres" far below: the new stack of T1 … T3 is Logic's third summing stack.
QList<Track> auBasDeLaVue(const QString& nom)
{
    QList<Track> out = sim::SimTracks::numbered(3) + sim::SimTracks::numbered(12, QStringLiteral("F"));
    out << Track{.name = nom, .kind = Kind::SummingStack} << Track{.name = QStringLiteral("M"), .level = 1};
    out += sim::SimTracks::numbered(8, QStringLiteral("G"));
    out << Track{.name = QStringLiteral("Cuivres"), .kind = Kind::SummingStack} << Track{.name = QStringLiteral("C"), .level = 1};
    return out;
}
} // namespace

TEST(CreateStack, EveryStackAccountedForTheLowestNamedAsLogicNamesThemElseNeitherRenamedNorRouted)
{
    // The stack of Logic's name shown before leaves the view: the new one bears
    // its name, so the tally accounts for every stack shown.
    {
        Banc banc;
        banc.tracks().setTracks(auBasDeLaVue(QStringLiteral("Sum 3")));
        EXPECT_EQ(banc.creer(banc.bloc(numeros({1, 2, 3})), kCordes, 101), Fin::Vrai);
        EXPECT_EQ(banc.noms().first(), kCordes);
        EXPECT_EQ(banc.noms().count(QStringLiteral("Sum 3")), 1);
        EXPECT_EQ(banc.lignes(), (QStringList{ligneCreee(QStringLiteral("de sommation"), kCordes, 3), renommee(),
                                              QStringLiteral("✓ « Cordes » → Bus 101")}));
        EXPECT_EQ(banc.piste(kCordes).output, QStringLiteral("Bus 101"));
    }
    // The same with a name the pattern does not know: neither method finds it.
    {
        Banc banc;
        banc.logic.stacksScene().summingName = QStringLiteral("Grupo");
        banc.tracks().setTracks(auBasDeLaVue(QStringLiteral("Grupo 3")));
        EXPECT_EQ(banc.creer(banc.bloc(numeros({1, 2, 3})), kCordes, 101), Fin::Vrai);
        EXPECT_EQ(banc.noms().first(), QStringLiteral("Grupo 3"));
        EXPECT_EQ(banc.lignes(), (QStringList{ligneCreee(QStringLiteral("de sommation"), kCordes, 3),
                                              QStringLiteral("⚠︎ en-tête de la pile « Cordes » introuvable : ni renommée ni routée")}));
        EXPECT_TRUE(banc.logic.chosen().isEmpty());
        EXPECT_TRUE(banc.logic.popupPressed().isEmpty());
        // No click after the selection's.
        EXPECT_EQ(banc.clics(), (QList<quint64>{0, kShift}));
    }
}

TEST(CreateStack, NoInspectorAfterTheClickLeavesTheStackUnnamedAndUnrouted)
{
    Banc banc;
    banc.tracks().setTracks(sim::SimTracks::numbered(4));
    banc.logic.inspector()->detach();
    EXPECT_EQ(banc.creer(banc.bloc(numeros({1, 2})), kCordes, 100), Fin::Vrai);
    EXPECT_EQ(banc.lignes(), (QStringList{ligneCreee(QStringLiteral("de sommation"), kCordes, 2),
                                          QStringLiteral("⚠︎ inspecteur introuvable (menu Présentation › Afficher l’inspecteur) : pile « Cordes » ni renommée ni routée")}));
    EXPECT_EQ(banc.noms().first(), QStringLiteral("Sum 1"));
    EXPECT_TRUE(banc.logic.chosen().isEmpty());
    // The click on the new header, nothing after it.
    EXPECT_EQ(banc.clics(), (QList<quint64>{0, kShift, 0}));
}

TEST(CreateStack, ANameLogicDoesNotKeepIsTriedOnceMoreOnANewStackOnlyNeverOnTheComposers)
{
    // Logic keeps its default name: one warning, one second rename, no third.
    {
        Banc banc;
        banc.logic.stacksScene().keepsNames = true;
        banc.tracks().setTracks(sim::SimTracks::numbered(4));
        EXPECT_EQ(banc.creer(banc.bloc(numeros({1, 2}))), Fin::Vrai);
        EXPECT_EQ(banc.lignes(), (QStringList{ligneCreee(QStringLiteral("de sommation"), kCordes, 2), renommee(),
                                              QStringLiteral("⚠︎ « Cordes » : aucune pile ne porte ce nom après le renommage, nouvel essai"),
                                              renommee()}));
        EXPECT_EQ(banc.noms().first(), QStringLiteral("Sum 1"));
        // Plain clicks: the selection's, then the new header twice.
        EXPECT_EQ(banc.clics(), (QList<quint64>{0, kShift, 0, 0}));
    }
    // A new stack whose name is not Logic's usual one, above the composer's "Sum 1":
    // the composer's is never taken for it; the routing is still made.
    {
        Banc banc;
        banc.logic.stacksScene().keepsNames = true;
        banc.logic.stacksScene().summingName = QStringLiteral("Grupo");
        banc.tracks().setTracks(sim::SimTracks::numbered(3)
                                + QList<Track>{{.name = QStringLiteral("Sum 1"), .kind = Kind::SummingStack}, {.name = QStringLiteral("S"), .level = 1}});
        EXPECT_EQ(banc.creer(banc.bloc(numeros({1, 2})), kCordes, 100), Fin::Vrai);
        EXPECT_EQ(banc.lignes(), (QStringList{ligneCreee(QStringLiteral("de sommation"), kCordes, 2), renommee(),
                                              QStringLiteral("⚠︎ « Cordes » : aucune pile ne porte ce nom après le renommage, nouvel essai"),
                                              QStringLiteral("⚠︎ « Cordes » : pile introuvable, à nommer à la main"),
                                              QStringLiteral("✓ « Cordes » → Bus 100")}));
        EXPECT_EQ(banc.noms(), (QStringList{QStringLiteral("Grupo 2"), "T1", "T2", "T3", "Sum 1", "S"}));
        // The new stack routed; the composer's never clicked nor routed.
        EXPECT_EQ(banc.piste(QStringLiteral("Grupo 2")).output, QStringLiteral("Bus 100"));
        EXPECT_EQ(banc.piste(QStringLiteral("Sum 1")).output, QString());
        EXPECT_EQ(banc.clics().mid(0, 3), (QList<quint64>{0, kShift, 0}));
        const QRectF composer = *banc.tracks().headerFrame(banc.indice(QStringLiteral("Sum 1")));
        for (const sim::PostedEvent& e : banc.events(EventKind::MouseDown))
            EXPECT_FALSE(composer.contains(e.event.point));
    }
}

TEST(CreateStack, TheOutputIsTheBusElseTheStemBusByNameElseLeftWithAWarning)
{
    const QString ok = QStringLiteral("✓ « Cordes » → Bus 100");
    struct Case {
        const char* what;
        std::optional<int> bus;
        int buses;                  // in Logic's output menu
        bool nomme;                 // a bus named "STEM Cordes", found through the menu's search
        QString sortie;             // the stack's afterwards
        QString derniere;           // the last line
        bool cherche = false;       // the menu's search field from the first opening on
        QString stereo{};           // how the output slot shows the stereo output; empty: its title
    };
    const QString ni = QStringLiteral("⚠︎ « Cordes » : sortie non réglée (« STEM Cordes » introuvable dans le menu de sortie)");
    const Case cases[] = {
        {"no bus: ends after the check", std::nullopt, 128, false, {}, renommee()},
        {"Bus 100", 100, 128, false, QStringLiteral("Bus 100"), ok},
        {"no Bus 100: the stem bus by its name", 100, 64, true, QStringLiteral("Bus 40 STEM Cordes"), ok},
        {"neither", 100, 64, false, {}, ni},
        // Typed, then read back on the slot.
        {"Bus 100 typed", 100, 128, false, QStringLiteral("Bus 100"), ok, true},
        {"typed, but the menu holds neither", 100, 64, false, {}, ni, true},
        // Return on no hit closes the menu, the slot showing the stereo output as
        // before: Bus 100 was not chosen, the stem bus by its name is.
        {"no Bus 100, the slot as before by its pair: the stem bus by its name", 100, 64, true, QStringLiteral("Bus 40 STEM Cordes"), ok, true,
         QStringLiteral("Sortie 1-2")},
        {"no Bus 100, the slot as before shortened: the stem bus by its name", 100, 64, true, QStringLiteral("Bus 40 STEM Cordes"), ok, true,
         QStringLiteral("St Out")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimLogic::Options options;
        options.inspector.stereoOutputShows = c.stereo;
        Banc banc(options);
        banc.logic.outputMenu().busCount = c.buses;
        banc.logic.outputMenu().emptyReturnCloses = !c.stereo.isEmpty();
        QStringList lignes;
        banc.b.log = [&](const QString& line) {
            lignes << line;
            // Logic's menu shows its search field from its second opening on.
            if (c.nomme && line.startsWith(QStringLiteral("[menu sortie]")))
                banc.logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        };
        if (c.nomme)
            banc.logic.nameBus(40, QStringLiteral("STEM Cordes"));
        if (c.cherche)
            banc.logic.outputMenu().search = sim::SimLogic::MenuSearch::AtOpen;
        banc.tracks().setTracks(sim::SimTracks::numbered(4));
        EXPECT_EQ(banc.creer(banc.bloc(numeros({1, 2})), kCordes, c.bus), Fin::Vrai);
        EXPECT_EQ(banc.piste(kCordes).output, c.sortie);
        EXPECT_EQ(lignes.last(), c.derniere);
        // Success is told only of a routing that happened.
        EXPECT_EQ(lignes.contains(ok), c.derniere == ok);
        EXPECT_EQ(banc.b.openMenus().size(), 0);
        EXPECT_EQ(banc.piste(QStringLiteral("T1")).output, QString());
        if (!c.bus) {
            EXPECT_TRUE(banc.logic.popupPressed().isEmpty());
        }
    }
}

TEST(CreateStack, AStopDuringTheRoutingIsAbsorbedAndThrownByTheNextPause)
{
    Banc banc;
    banc.tracks().setTracks(sim::SimTracks::numbered(4));
    // The user's Escape once the output menu is being opened.
    banc.logic.outputMenu().busCount = 128;
    bool armed = false;
    banc.tracks().addObserver([&] {
        if (!armed && banc.tracks().names().contains(kCordes)) {
            armed = true;
            banc.desk.clock().schedule(1200ms, [&] { banc.b.requestStop(); });
        }
    });
    EXPECT_EQ(banc.creer(banc.bloc(numeros({1, 2})), kCordes, 100), Fin::Vrai);
    EXPECT_EQ(banc.lignes().last(), QStringLiteral("⚠︎ « Cordes » : sortie non réglée (Arrêté (Échap).)"));
    EXPECT_EQ(banc.piste(kCordes).output, QString());
    EXPECT_TRUE(banc.b.stopRequested.load());
    try {
        banc.b.pause(0.1);
        ADD_FAILURE() << "no stop";
    } catch (const BuildError& e) {
        EXPECT_TRUE(e.isStop());
    }
}

TEST(StackTally, TheGenericNameIsAWholeNameOfLogicsOwnWordsAndANumber)
{
    const char* yes[] = {"Sum", "Sum 2", "sum12", "Pile de sommation 3", "PILE DE DOSSIERS", "Folder Stack 4", "Stack 1", "Sub 7", "Somme 2",
                         "Dossier", "Folder 10", "Summing Stack"};
    const char* no[] = {"Cordes", "Sum 2 bis", "My Sum 2", "Sum-2", "Pila de suma 2", "Grupo 3", "", "Sum 2\nx"};
    for (const char* n : yes)
        EXPECT_TRUE(Builder::isGenericStackName(QString::fromUtf8(n))) << n;
    for (const char* n : no)
        EXPECT_FALSE(Builder::isGenericStackName(QString::fromUtf8(n))) << n;
}
