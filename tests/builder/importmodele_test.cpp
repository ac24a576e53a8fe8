// The template import through Logic's File › Import › Logic Projects: the dated
// working copy and its clean-up, the chooser and its go-to field, Logic's refusal,
// and the import browser's Aux. rows, ticking and Add, on the simulated Logic (or
// a browser of the tests' own making) in a temporary home and virtual time.

#include "builder/importmodele.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "builder/nomspistes.h"
#include "library/dossiers.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/temphome.h"

#include "scenepistes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

using namespace tt;
using namespace std::chrono_literals;
using Kind = sim::SimTracks::Kind;
using Track = sim::SimTracks::Track;
using Language = sim::SimLogic::Language;
using Focus = sim::SimLogic::ImportScene::Focus;
using sim::El;

namespace {

// ---- Files

// Gives a path (a link itself, not its target) that modification time.
bool dater(const QString& chemin, const QDateTime& quand)
{
    // utimensat takes two times, access first and modification second; both get the same whole
    // second with no nanoseconds. AT_SYMLINK_NOFOLLOW dates a link itself and leaves its target
    // alone, so each link entry in the clean-up table gets its own age. The result is true only
    // when the call returns 0.
    timespec t[2];
    t[0].tv_sec = t[1].tv_sec = quand.toSecsSinceEpoch();
    t[0].tv_nsec = t[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, QFile::encodeName(chemin).constData(), t, AT_SYMLINK_NOFOLLOW) == 0;
}

// A package folder holding a data file.
void paquet(const QString& chemin, const QByteArray& contenu = "donnees")
{
    // The project package is a folder tree, not a single file, so the clean-up and copy checks
    // work on directories. mkpath makes every missing level at once. The ASSERT on open returns
    // from this void helper and marks the test failed.
    QDir().mkpath(chemin + QStringLiteral("/Alternatives/000"));
    QFile f(chemin + QStringLiteral("/Alternatives/000/ProjectData"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

// Gives an empty array when the file cannot be opened, so a comparison with expected content fails
// instead of stopping the test.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- The simulated Logic

// The eleven stems, a reverb return and an instrument track.
QList<Track> stems()
{
    // The template's contents: the simulated stem tracks, then a reverb return that is also
    // auxiliary, then "Piano" with the default kind. With the stems that makes twelve auxiliary
    // tracks, which matches the "12 piste(s) Aux." lines below. Piano never reaches the filter,
    // because only Aux. rows are asked about.
    QList<Track> out = sim::SimLogic::stemTracks();
    out << Track{.name = QStringLiteral("Reverb"), .kind = Kind::Auxiliary} << Track{.name = QStringLiteral("Piano")};
    return out;
}

// The stem names in their template order, used to check the tracks added after T1 … T3.
QStringList nomsDesStems()
{
    QStringList out;
    for (const Track& t : sim::SimLogic::stemTracks())
        out << t.name;
    return out;
}

// Runs fn on the virtual clock every 10 ms until it answers true.
void surveiller(sim::SimDesktop& desk, std::function<bool()> fn)
{
    // Schedules fn again 10 ms after each call that answers false, so the check keeps running as
    // long as the virtual clock moves. The desk is captured by reference and must outlive the
    // chain. fn is captured by value, so its own captures (often a shared flag) live on between
    // calls.
    desk.clock().schedule(10ms, [&desk, fn] {
        if (!fn())
            surveiller(desk, fn);
    });
}

// The simulated Logic (French unless told) with T1 … T3, a builder connected to it,
// and the stems template in the user's Stems folder.
struct Scene {
    // Members are built in declaration order: home, then banc, then modele, then demandes. So the
    // temporary home exists before the template path is taken from Dossiers::stems(). The project
    // starts with the numbered tracks T1 … T3, and the template holding pistes is written at
    // modele.
    explicit Scene(sim::SimLogic::Options options = {.language = Language::French}, const QList<Track>& pistes = stems())
        : banc(std::move(options))
    {
        banc.tracks().setTracks(sim::SimTracks::numbered(3));
        EXPECT_TRUE(sim::SimLogic::makeTemplate(modele, pistes));
    }

    sim::SimLogic& logic() { return banc.logic; }
    sim::SimDesktop& desk() { return banc.desk; }

    // The build's filter: what the project shows, effect returns unwanted.
    Builder::FiltreImport filtre(bool effets = false)
    {
        // The existing names are taken now and upper-cased, so the filter compares without case.
        // Tracks added later, while the import runs, do not change its answers. Each asked name is
        // recorded in demandes before Builder::stemsKeep decides.
        QSet<QString> existants;
        for (const QString& n : banc.tracks().names())
            existants.insert(n.toUpper());
        return [this, existants, effets](const QString& nom) {
            demandes << nom;
            return Builder::stemsKeep(nom, existants, effets);
        };
    }

    // Builds the filter from the project as it stands just before the import.
    bool importer() { return Builder::importTemplate(banc.b, modele, filtre()); }

    // The log without the last track's line.
    QStringList lignes() const
    {
        // The line about the last track selected is logged first by the import, at index 0 in the
        // test below. Dropping it lets each case compare only the lines that follow.
        QStringList out;
        for (const QString& l : banc.journal.textes())
            if (!l.startsWith(QStringLiteral("dernière piste sélectionnée")))
                out << l;
        return out;
    }
    // Gives the virtual time in ms of the first line starting with debut, or -1 when there is
    // none. The timing checks subtract two of these, for example 150 ms between the last-track
    // line and an error.
    qint64 quand(const QString& debut) const
    {
        for (const test::Journal::Ligne& l : banc.journal.lignes())
            if (l.texte.startsWith(debut))
                return l.atMs;
        return -1;
    }

    QList<sim::PostedEvent> touches(EventKind kind) const { return banc.events(kind); }

    // The browser shown for the template, as a user would bring it: the menu, the
    // go-to sheet and the path, Return twice.
    sim::NodePtr navigateur()
    {
        // Brings up the browser the way a user would. First it presses File › Import through
        // accessibility and advances by the command delay plus the chooser delay (chooser must
        // hold a value here). Then it sends Command-Shift-G, waits for the go-to sheet, sets the
        // focused field to the template path and presses Return twice. After the browser's delay,
        // the events are cleared so later checks see only what importFromBrowser sends. The result
        // is null when no browser came up.
        EXPECT_EQ(accessibility().performAction(sim::handle(logic().importItem()), ax::Press), AxStatus::Success);
        desk().clock().advance(logic().delays().command + *logic().importScene().chooser);
        input().post(InputEvent::key(EventKind::KeyDown, keys::G, keys::CommandFlag | keys::ShiftFlag));
        desk().clock().advance(logic().importScene().goTo);
        const AxElement champ = accessibility().attribute(banc.b.app, ax::FocusedUIElement).element();
        EXPECT_EQ(accessibility().setAttribute(champ, ax::Value, modele), AxStatus::Success);
        input().post(InputEvent::key(EventKind::KeyDown, keys::Return));
        input().post(InputEvent::key(EventKind::KeyDown, keys::Return));
        desk().clock().advance(logic().importScene().browser);
        banc.desk.clearEvents();
        return logic().importBrowser();
    }

    test::TempHome home;
    scenepistes::Banc banc;
    QString modele = joinPath(Dossiers::stems(), QStringLiteral("Stems.logicx"));
    // Filled by the filter made in filtre(), in the order the rows were asked about.
    QStringList demandes;   // the row names the filter was asked about
};

// The check boxes of the browser row that names the track.
QList<sim::NodePtr> casesDe(const sim::NodePtr& navigateur, const QString& nom)
{
    // Pairs a row's name text with every untitled check box whose vertical centre lies within 4
    // points of that text's centre. Untitled boxes only, so the titled Global and Aux. category
    // boxes are never counted. The boxes come in the browser's child order. A name shown twice
    // would list its boxes twice.
    QList<sim::NodePtr> out;
    for (const sim::NodePtr& t : navigateur->children)
        if (t->role() == QStringLiteral("AXStaticText") && t->text(ax::Value) == nom)
            for (const sim::NodePtr& b : navigateur->children)
                if (b->role() == QStringLiteral("AXCheckBox") && b->title().isEmpty()
                    && std::abs(b->frame->center().y() - t->frame->center().y()) < 4)
                    out << b;
    return out;
}

// The press count of each node, in the order given, so a row's boxes can be compared as one list.
QList<int> pressions(const QList<sim::NodePtr>& noeuds)
{
    QList<int> out;
    for (const sim::NodePtr& n : noeuds)
        out << n->presses;
    return out;
}

} // namespace

// ---- workingCopy -------------------------------------------------------------------------

TEST(WorkingCopy, ADatedCopyInTheWorkFolderAndOnlyOldWorkingCopiesCleanedAway)
{
    test::TempHome home;
    // All times in this test are measured back from this virtual second. The copy's name carries
    // the same number, "Stems 1700000000.logicx".
    const QDateTime maintenant = QDateTime::fromSecsSinceEpoch(1700000000);
    auto horloge = std::make_shared<VirtualClock>(maintenant);
    ScopedServices scope;
    scope.install<IClock>(horloge);

    const QString modele = joinPath(Dossiers::stems(), QStringLiteral("Stems.logicx"));
    paquet(modele, "le modèle");
    const QString travail = Dossiers::travail();
    const auto dans = [&travail](const QString& nom) { return joinPath(travail, nom); };
    const auto ilYa = [&maintenant](qint64 secondes) { return maintenant.addSecs(-secondes); };

    // The user's template project made two hours ago, through the app's own call.
    paquet(joinPath(Dossiers::stems(), QStringLiteral("Vierge.logicx")));
    // The app's own template project is made under a clock two hours earlier, in its own
    // ScopedServices scope, and is then dated 7200 s back. It must still exist after the clean-up
    // (checked further down), although it is older than the cut-off.
    std::optional<QString> template_;
    {
        ScopedServices avant;
        avant.install<IClock>(std::make_shared<VirtualClock>(ilYa(7200)));
        template_ = Dossiers::projetTemplate();
    }
    ASSERT_TRUE(template_.has_value());
    ASSERT_TRUE(dater(*template_, ilYa(7200)));

    // Outside the work folder, what an old link points to.
    const QString dehors = home.home(QStringLiteral("Dehors"));
    paquet(dehors, "à garder");

    enum Genre { Paquet, Fichier, Lien };
    // Each entry gives a name in the work folder, what it is, its age in seconds and whether it
    // must remain. Age decides, not the number in the name: 3601 s goes and 3599 s stays, and
    // "Stems 1600000002" as a 60 s link stays. Names decide which entries are candidates.
    // "16000x", "(2)", an empty number and a ".zip" suffix all stay, and so do names that are not
    // copies.
    const struct {
        const char* nom;
        Genre genre;
        qint64 age;
        bool reste;
    } entrees[] = {
        {"Stems 1699996399.logicx", Paquet, 3601, false},
        {"Stems 1699996401.logicx", Paquet, 3599, true},
        {"Stems 1600000000.logicx", Fichier, 99999, false},
        {"Stems 1600000001.logicx", Lien, 99999, false},
        {"Stems 1600000002.logicx", Lien, 60, true},
        {"Notes de l’utilisateur.txt", Fichier, 7200, true},
        {"Mon projet.logicx", Paquet, 7200, true},
        // Any template's old copy goes: the organiser's imports share the folder.
        {"Autre 1600000000.logicx", Paquet, 7200, false},
        {"Stems 16000x.logicx", Paquet, 7200, true},
        {"Stems  1600000000.logicx", Paquet, 7200, false},   // a copy of "Stems "
        {"Stems 1600000000 (2).logicx", Paquet, 7200, true},
        {"Stems .logicx", Paquet, 7200, true},
        {"Stems 1600000000.logicx.zip", Fichier, 7200, true},
    };
    // Each entry is made as a package, a small file, or a symbolic link to dehors, then dated.
    // Because dater does not follow links, a link's age is its own and not that of dehors.
    for (const auto& e : entrees) {
        const QString chemin = dans(QString::fromUtf8(e.nom));
        if (e.genre == Paquet)
            paquet(chemin);
        else if (e.genre == Fichier)
            ASSERT_TRUE(home.write(chemin, "x").size());
        else
            ASSERT_TRUE(QFile::link(dehors, chemin));
        ASSERT_TRUE(dater(chemin, ilYa(e.age))) << e.nom;
    }
    // An old copy holding a link to the outside: removed, the outside kept.
    const QString ancienne = dans(QStringLiteral("Stems 1600000003.logicx"));
    paquet(ancienne);
    ASSERT_TRUE(QFile::link(dehors, ancienne + QStringLiteral("/Lien")));
    ASSERT_TRUE(dater(ancienne, ilYa(4000)));

    // The copy is named after the template with the current second and holds the same data. The
    // template itself reads the same before and after.
    const QString copie = Builder::workingCopy(modele);
    EXPECT_EQ(copie, dans(QStringLiteral("Stems 1700000000.logicx")));
    EXPECT_EQ(lire(copie + QStringLiteral("/Alternatives/000/ProjectData")), QByteArray("le modèle"));
    EXPECT_EQ(lire(modele + QStringLiteral("/Alternatives/000/ProjectData")), QByteArray("le modèle"));

    // exists() follows links, so isSymLink() covers a link entry either way.
    for (const auto& e : entrees) {
        SCOPED_TRACE(e.nom);
        const QFileInfo info(dans(QString::fromUtf8(e.nom)));
        EXPECT_EQ(info.exists() || info.isSymLink(), e.reste);
    }
    EXPECT_FALSE(QFileInfo::exists(ancienne));
    EXPECT_TRUE(QFileInfo::exists(*template_));
    EXPECT_EQ(lire(dehors + QStringLiteral("/Alternatives/000/ProjectData")), QByteArray("à garder"));
    // No temporary left behind.
    for (const QString& n : QDir(travail).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        EXPECT_FALSE(n.startsWith(QLatin1Char('.'))) << n.toStdString();
}

TEST(WorkingCopy, WhenTheCopyCannotBeMadeTheTemplatesOwnPathIsGiven)
{
    test::TempHome home;
    auto horloge = std::make_shared<VirtualClock>(QDateTime::fromSecsSinceEpoch(1700000000));
    ScopedServices scope;
    scope.install<IClock>(horloge);
    const QString travail = Dossiers::travail();

    // No template.
    const QString absent = joinPath(Dossiers::stems(), QStringLiteral("Stems.logicx"));
    // Without a template, workingCopy gives back the path it was handed, and the work folder stays
    // empty.
    EXPECT_EQ(Builder::workingCopy(absent), absent);
    EXPECT_TRUE(QDir(travail).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    // The copy's name taken this very second: what is there stays.
    paquet(absent, "le modèle");
    // A file already holds this second's copy name. workingCopy falls back to the template's path
    // and leaves the file's contents as they were.
    const QString pris = joinPath(travail, QStringLiteral("Stems 1700000000.logicx"));
    ASSERT_TRUE(home.write(pris, "autre chose").size());
    EXPECT_EQ(Builder::workingCopy(absent), absent);
    EXPECT_EQ(lire(pris), QByteArray("autre chose"));
}

TEST(WorkingCopy, OldCopiesAreRecognisedWhateverTheCompositionOfTheirNames)
{
    test::TempHome home;
    const QDateTime maintenant = QDateTime::fromSecsSinceEpoch(1700000000);
    ScopedServices scope;
    scope.install<IClock>(std::make_shared<VirtualClock>(maintenant));
    const QString modele = joinPath(Dossiers::stems(), QStringLiteral("Modèle.logicx"));
    paquet(modele);
    // The old copy's name spells the accented letter as a base letter plus a combining grave
    // accent, while the template's name uses the single precomposed letter. The copy, two hours
    // old, is still recognised as the template's and removed.
    const QString decomposee = joinPath(Dossiers::travail(), QStringLiteral("Mode\u0300le 1600000000.logicx"));
    paquet(decomposee);
    ASSERT_TRUE(dater(decomposee, maintenant.addSecs(-7200)));
    EXPECT_EQ(Builder::workingCopy(modele), joinPath(Dossiers::travail(), QStringLiteral("Modèle 1700000000.logicx")));
    EXPECT_FALSE(QFileInfo::exists(decomposee));
}

// ---- importTemplate ---------------------------------------------------------------------

TEST(ImportTemplate, TheStemsComeFromTheWorkingCopyAfterTheLastTrackInEachLanguage)
{
    for (const Language langue : {Language::French, Language::English, Language::Spanish}) {
        Scene s({.language = langue});
        // L3 gives the text for the scene's language; it only names the case in failure messages.
        SCOPED_TRACE(s.logic().L3(QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("es")).toStdString());
        // Read before the import, to prove afterwards that Logic never wrote into the template.
        const QByteArray avant = lire(s.modele + QStringLiteral("/Alternatives/000/Tracks.json"));
        EXPECT_TRUE(s.importer());

        // The eleven stems after T3, the reverb return and the instrument left out.
        EXPECT_EQ(s.banc.tracks().names(), QStringList({QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}) + nomsDesStems());
        for (const Track& t : s.banc.tracks().tracks().mid(3))
            EXPECT_EQ(t.kind, Kind::Auxiliary);
        // Only the template's auxiliary rows reach the filter: the eleven stems and Reverb, never
        // Piano. Reverb is refused because effect returns are unwanted here.
        EXPECT_EQ(s.demandes, nomsDesStems() << QStringLiteral("Reverb"));
        EXPECT_EQ(s.banc.journal.textes().value(0), QStringLiteral("dernière piste sélectionnée : « T3 »"));
        EXPECT_EQ(s.lignes(), (QStringList{QStringLiteral("  import : « Reverb » déjà là ou non voulue"),
                                           QStringLiteral("import : 12 piste(s) Aux. dans le modèle, 11 à ajouter"),
                                           QStringLiteral("✓ modèle de stems importé (11 piste(s))")}));

        // Logic read the dated copy, never the template, which is unchanged.
        ASSERT_EQ(s.logic().importsRead().size(), 1);
        // Logic was given a dated copy in the work folder. The copy is still there after the
        // import.
        EXPECT_TRUE(s.logic().importsRead().first().startsWith(joinPath(Dossiers::travail(), QStringLiteral("Stems 1"))));
        EXPECT_TRUE(QFileInfo::exists(s.logic().importsRead().first()));
        EXPECT_EQ(lire(s.modele + QStringLiteral("/Alternatives/000/Tracks.json")), avant);
        EXPECT_EQ(s.logic().importBrowser(), nullptr);
        EXPECT_EQ(s.logic().importChooser(), nullptr);
    }
}

TEST(ImportTemplate, ThePathIsSetNeverTypedAfterCommandShiftGAndTheModifiersReleased)
{
    Scene s;
    EXPECT_TRUE(s.importer());
    // Exactly two key presses: Command-Shift-G while Logic is frontmost, then one Return with no
    // modifiers. No key carries text, so the path reaches the field through accessibility and is
    // never typed. The chooser is then confirmed by its Import button, not by a second Return.
    const QList<sim::PostedEvent> bas = s.touches(EventKind::KeyDown);
    ASSERT_GE(bas.size(), 2);
    EXPECT_EQ(bas.at(0).event.keyCode, keys::G);
    EXPECT_EQ(bas.at(0).event.flags, keys::CommandFlag | keys::ShiftFlag);
    EXPECT_EQ(bas.at(0).frontmostPid, s.logic().pid());
    EXPECT_EQ(bas.at(1).event.keyCode, keys::Return);
    EXPECT_EQ(bas.at(1).flags, 0u);
    EXPECT_EQ(bas.size(), 2);   // the Import button pressed, not Return
    for (const sim::PostedEvent& e : bas)
        EXPECT_TRUE(e.event.text.isEmpty());
    // Eight modifier changes, in this order, each leaving no flag set, so no modifier stays held
    // after the shortcut.
    QList<quint16> relachees;
    for (const sim::PostedEvent& e : s.touches(EventKind::FlagsChanged)) {
        relachees << e.event.keyCode;
        EXPECT_EQ(e.event.flags, 0u);
    }
    EXPECT_EQ(relachees, (QList<quint16>{55, 54, 56, 60, 58, 61, 59, 62}));
    EXPECT_TRUE(s.logic().chooserPath().startsWith(Dossiers::travail()));
}

TEST(ImportTemplate, WithoutAConnectedBuilderNothingIsDone)
{
    Scene s;
    // With no application handle, the import answers false before anything else. Nothing is
    // logged, no event is sent, no working copy is made and nothing is pressed.
    s.banc.b.app = {};
    EXPECT_FALSE(s.importer());
    EXPECT_TRUE(s.banc.journal.textes().isEmpty());
    EXPECT_TRUE(s.banc.desk.events().isEmpty());
    EXPECT_TRUE(QDir(Dossiers::travail()).isEmpty());
    EXPECT_TRUE(s.logic().pressed().isEmpty());
}

TEST(ImportTemplate, TheEnglishMenuPathWhenTheFrenchOneFailsAndNoWaitWhenBothDo)
{
    {
        // An English Logic with a stale French File menu in front, whose item is disabled.
        Scene s({.language = Language::English});
        // The French File menu is put first in the menu bar with a disabled "Projets Logic…" item,
        // so the French path is found but cannot be used. The parent is set so that walking up
        // from the new item reaches the bar.
        const sim::NodePtr barre = s.logic().menuBar();
        const sim::NodePtr fichier = El(QStringLiteral("AXMenuBarItem"))
                                         .title(QStringLiteral("Fichier"))
                                         .add(El(QStringLiteral("AXMenu")).add(
                                             El(QStringLiteral("AXMenuItem"))
                                                 .title(QStringLiteral("Importer"))
                                                 .add(El(QStringLiteral("AXMenu")).add(El(QStringLiteral("AXMenuItem"))
                                                                                           .title(QStringLiteral("Projets Logic…"))
                                                                                           .attr(ax::Enabled, false)
                                                                                           .action(ax::Press, [](sim::Node&) { return AxStatus::Success; })))));
        barre->children.prepend(fichier);
        fichier->parent = barre;
        EXPECT_TRUE(s.importer());
        // The English path is the one pressed, and the import adds the eleven stems: 3 + 11 = 14
        // tracks.
        EXPECT_EQ(s.logic().pressed(), QStringList{QStringLiteral("File > Import > Logic Projects…")});
        EXPECT_EQ(s.banc.tracks().count(), 14);
    }
    {
        Scene s;
        // With the item gone in both languages, the error comes exactly 150 ms after the
        // last-track line. That is activate's pause alone, with no wait for a menu, and no key is
        // sent.
        s.logic().importItem()->detach();
        EXPECT_FALSE(s.importer());
        EXPECT_EQ(s.lignes(), QStringList{QStringLiteral("✗ import : menu Fichier › Importer › Projets Logic introuvable")});
        // Only activate's pause after the last track was chosen.
        EXPECT_EQ(s.quand(QStringLiteral("✗")) - s.quand(QStringLiteral("dernière piste")), 150);
        EXPECT_TRUE(s.touches(EventKind::KeyDown).isEmpty());
    }
}

TEST(ImportTemplate, TheChooserIsAwaitedTwentyFourLooksAQuarterOfASecondApart)
{
    // The chooser's delay counts from the end of the command delay. At 24 looks 250 ms apart, the
    // search lasts 6000 ms: 5700 ms is caught by the last look and 5900 ms is not. On failure the
    // error comes 150 + 6000 ms after the last-track line.
    const struct {
        const char* what;
        std::optional<std::chrono::milliseconds> delai;   // after the command delay
        bool ok;
    } cases[] = {
        {"at the 24th look", 5700ms, true},
        {"just after it", 5900ms, false},
        {"never", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.logic().importScene().chooser = c.delai;
        EXPECT_EQ(s.importer(), c.ok);
        if (c.ok) {
            EXPECT_EQ(s.banc.tracks().count(), 14);
            continue;
        }
        EXPECT_EQ(s.lignes(), QStringList{QStringLiteral("✗ import : le sélecteur de fichiers ne s’est pas ouvert")});
        // Activate's pause, then 24 looks each after 0.25 s.
        EXPECT_EQ(s.quand(QStringLiteral("✗")) - s.quand(QStringLiteral("dernière piste")), 150 + 24 * 250);
        EXPECT_TRUE(s.touches(EventKind::KeyDown).isEmpty());
    }
}

TEST(ImportTemplate, TheFocusedFieldDecidesAndAFailedPathClosesTheSheetAndTheChooser)
{
    // Text fields and combo boxes are accepted as the go-to field. With nothing focused the import
    // fails without a line, and the file list fails with a focus line. When Logic adds a slash,
    // the value read back no longer matches the path and the path counts as not entered.
    const struct {
        const char* what;
        Focus focus;
        bool slash;             // Logic adds a slash to the path it is given
        bool ok;
        QStringList lignes;
    } cases[] = {
        {"a text field", Focus::TextField, false, true, {}},
        {"a combo box", Focus::ComboBox, false, true, {}},
        {"nothing focused", Focus::Nothing, false, false, {}},
        {"the file list", Focus::FileList, false, false, {QStringLiteral("✗ import : le champ « Aller au dossier » n’a pas le focus")}},
        {"a trailing slash", Focus::TextField, true, false, {QStringLiteral("✗ import : chemin non saisi")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.logic().importScene().goToFocus = c.focus;
        // The hook is put on the sheet's first child as soon as the sheet shows. Any later set of
        // that child stores the value with a slash added.
        if (c.slash)
            surveiller(s.desk(), [&s] {
                const sim::NodePtr feuille = s.logic().goToSheet();
                if (!feuille)
                    return false;
                feuille->children.first()->onSet = [](sim::Node& n, const QString& nom, const AxValue& v) {
                    n.attrs.insert(nom, std::get<QString>(v) + QLatin1Char('/'));
                    return AxStatus::Success;
                };
                return true;
            });
        EXPECT_EQ(s.importer(), c.ok);
        if (c.ok) {
            EXPECT_EQ(s.banc.tracks().count(), 14);
            continue;
        }
        EXPECT_EQ(s.lignes(), c.lignes);
        // Escape to Logic, then Cancel: neither the sheet nor the chooser stays.
        EXPECT_EQ(s.touches(EventKind::KeyDown).last().event.keyCode, keys::Escape);
        EXPECT_EQ(s.logic().goToSheet(), nullptr);
        EXPECT_EQ(s.logic().importChooser(), nullptr);
        s.desk().clock().advance(10s);
        EXPECT_EQ(s.logic().importBrowser(), nullptr);
        EXPECT_EQ(s.banc.tracks().count(), 3);
    }
}

TEST(ImportTemplate, AChooserWithoutImportButtonIsConfirmedWithReturn)
{
    Scene s;
    // Without an Import button, the chooser is confirmed with a second Return: G, Return, Return.
    s.logic().importScene().importButton = false;
    EXPECT_TRUE(s.importer());
    QList<quint16> codes;
    for (const sim::PostedEvent& e : s.touches(EventKind::KeyDown))
        codes << e.event.keyCode;
    EXPECT_EQ(codes, (QList<quint16>{keys::G, keys::Return, keys::Return}));
    EXPECT_EQ(s.banc.tracks().count(), 14);
}

TEST(ImportTemplate, LogicsRefusalIsAnsweredAndLoggedButPossibleAloneIsNoRefusal)
{
    {
        // No template: its own path is typed, and Logic cannot find it.
        Scene s;
        // With the template removed, workingCopy hands back the template's own path, and that is
        // the path the chooser gets. Logic's not-found message is logged and its alert answered
        // with OK, leaving no modal window.
        QDir(s.modele).removeRecursively();
        EXPECT_FALSE(s.importer());
        EXPECT_EQ(s.logic().chooserPath(), s.modele);
        EXPECT_EQ(s.lignes(), QStringList{QStringLiteral("✗ import refusé par Logic : Importation impossible : « Stems.logicx » est introuvable.")});
        EXPECT_EQ(s.logic().alertAnswers(), QStringList{QStringLiteral("OK")});
        EXPECT_EQ(s.desk().modalWindow(s.logic().app()), nullptr);
    }
    {
        // Logic's words in capitals, in an alert with OK and Cancel.
        Scene s;
        // The flag is set while the chooser is seen. The alert is shown on the first check after
        // the chooser has gone, and once only, since the check then answers true. OK is pressed
        // rather than Annuler, and no track is added.
        auto vu = std::make_shared<bool>(false);
        surveiller(s.desk(), [&s, vu] {
            if (s.logic().importChooser()) {
                *vu = true;
                return false;
            }
            if (!*vu)
                return false;
            s.logic().showAlert({QStringLiteral("Attention"), QStringLiteral("LE PROJET EST DÉJÀ OUVERT")},
                                {QStringLiteral("OK"), QStringLiteral("Annuler")});
            return true;
        });
        EXPECT_FALSE(s.importer());
        EXPECT_EQ(s.lignes(), QStringList{QStringLiteral("✗ import refusé par Logic : LE PROJET EST DÉJÀ OUVERT")});
        EXPECT_EQ(s.logic().alertAnswers(), QStringList{QStringLiteral("OK")});
        EXPECT_EQ(s.banc.tracks().count(), 3);
    }
    {
        // A window of Logic's whose text is merely possible.
        Scene s;
        // An extra window of Logic's whose only text is a question and an OK button. It is not
        // taken as a refusal, and the import adds its 11 tracks.
        s.desk().addWindow(s.logic().app(), El(QStringLiteral("AXWindow"))
                                                .title(QStringLiteral("Note"))
                                                .frame({10, 600, 200, 100})
                                                .add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("Est-ce possible ?")))
                                                .add(El(QStringLiteral("AXButton")).title(QStringLiteral("OK"))));
        EXPECT_TRUE(s.importer());
        EXPECT_EQ(s.banc.tracks().count(), 14);
    }
}

TEST(ImportTemplate, LogicsRefusalInEachOfItsLanguagesIsAnsweredWithTheSystemsOkAndReported)
{
    const QString refuse = QStringLiteral("✗ import refusé par Logic : ");
    struct Case {
        const char* what;
        Language language;
        QString alerte;     // empty: no template, Logic cannot find it
        QString texte;      // the refusal as reported
    };
    const Case cases[] = {
        {"not found, French", Language::French, {}, QStringLiteral("Importation impossible : « Stems.logicx » est introuvable.")},
        {"not found, English", Language::English, {}, QStringLiteral("Import impossible: “Stems.logicx” cannot be found.")},
        {"not found, Spanish", Language::Spanish, {}, QStringLiteral("No se puede importar: no se encuentra «Stems.logicx».")},
        {"already open, French", Language::French, QStringLiteral("Le projet « Stems.logicx » est déjà ouvert."), {}},
        {"already open, English", Language::English, QStringLiteral("The project “Stems.logicx” is already open."), {}},
        {"already open, Spanish", Language::Spanish, QStringLiteral("El proyecto «Stems.logicx» ya está abierto."), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s({.language = c.language});
        if (c.alerte.isEmpty()) {
            QDir(s.modele).removeRecursively();
        } else {
            // Logic's alert once the chooser has gone, instead of its browser.
            s.logic().importScene().browser = std::chrono::hours(1);
            auto vu = std::make_shared<bool>(false);
            surveiller(s.desk(), [&s, vu, alerte = c.alerte] {
                if (s.logic().importChooser()) {
                    *vu = true;
                    return false;
                }
                if (!*vu)
                    return false;
                s.logic().showAlert({alerte}, {s.logic().okButton()});
                return true;
            });
        }
        // The reported text is the alert's own words, or for a missing template the simulated
        // Logic's not-found message in that language. The answer is the system's OK button:
        // "Aceptar" in Spanish, "OK" otherwise.
        EXPECT_FALSE(s.importer());
        EXPECT_EQ(s.lignes(), QStringList{refuse + (c.alerte.isEmpty() ? c.texte : c.alerte)});
        // The system's OK: "Aceptar" in Spanish.
        EXPECT_EQ(s.logic().alertAnswers(), QStringList{c.language == Language::Spanish ? QStringLiteral("Aceptar") : QStringLiteral("OK")});
        // Nothing left open over Logic.
        EXPECT_EQ(s.desk().modalWindow(s.logic().app()), nullptr);
        EXPECT_EQ(s.logic().importChooser(), nullptr);
        EXPECT_EQ(s.banc.tracks().count(), 3);
    }
}

TEST(ImportTemplate, AStopDuringTheWaitAfterReturnEndsTheImportBeforeTheChooserIsConfirmed)
{
    // The Escape cancels the wait; a stop request alone ends it when it ends.
    for (const bool echap : {true, false}) {
        SCOPED_TRACE(echap ? "Escape" : "stop requested");
        Scene s;
        // Finds the first Return sent and, 600 ms later, either asks for a stop the way Escape
        // does or only sets the flag. Escape must surface as TaskCancelled; the flag alone must
        // surface as a stop BuildError. Any other outcome leaves arrete false.
        surveiller(s.desk(), [&s, echap] {
            for (const sim::PostedEvent& e : s.touches(EventKind::KeyDown))
                if (e.event.keyCode == keys::Return) {
                    s.desk().clock().schedule(600ms, [&s, echap] {
                        if (echap)
                            s.banc.b.requestStop();
                        else
                            s.banc.b.stopRequested = true;
                    });
                    return true;
                }
            return false;
        });
        bool arrete = false;
        try {
            s.importer();
        } catch (const TaskCancelled&) {
            arrete = echap;
        } catch (const BuildError& e) {
            arrete = !echap && e.isStop();
        }
        EXPECT_TRUE(arrete);
        // Seen within 10 ms of Return; the Escape ends the wait at once, the request
        // alone once Return's 190 ms and the 1.2 s are over.
        const qint64 apres = s.desk().clock().monotonicMs() - s.touches(EventKind::KeyDown).last().atMs;
        if (echap) {
            EXPECT_GE(apres, 600);
            EXPECT_LE(apres, 610);
        } else {
            EXPECT_EQ(apres, 190 + 1200);
        }
        // The chooser is left open with its Import button never pressed, and no key follows the
        // Return. Even after 10 s no browser shows and nothing is logged.
        const sim::NodePtr selecteur = s.logic().importChooser();
        ASSERT_NE(selecteur, nullptr);
        EXPECT_EQ(selecteur->find(QStringLiteral("AXButton"), QStringLiteral("Importer"))->presses, 0);
        EXPECT_EQ(s.touches(EventKind::KeyDown).size(), 2);
        s.desk().clock().advance(10s);
        EXPECT_EQ(s.logic().importBrowser(), nullptr);
        EXPECT_TRUE(s.lignes().isEmpty());
    }
}

// ---- importFromBrowser on the simulated Logic ------------------------------------------------

TEST(ImportFromBrowser, AnUntickedAuxBoxIsPressedOnceAndItsRowsReadAfterwards)
{
    Scene s;
    // The Aux. category box starts unticked. It is pressed exactly once before the rows are read,
    // and all eleven stems still end up after T3.
    s.logic().importScene().auxTicked = false;
    const sim::NodePtr navigateur = s.navigateur();
    ASSERT_NE(navigateur, nullptr);
    const sim::NodePtr aux = navigateur->find(QStringLiteral("AXCheckBox"), QStringLiteral("Aux."));
    EXPECT_TRUE(Builder::importFromBrowser(s.banc.b, s.filtre()));
    EXPECT_EQ(aux->presses, 1);
    EXPECT_EQ(s.banc.tracks().names().mid(3), nomsDesStems());
}

TEST(ImportFromBrowser, RowsAreNamedByTheirTracksAndTheirFourBoxesTickedOrLeftAsTheyAre)
{
    Scene s;
    sim::SimLogic::ImportScene& scene = s.logic().importScene();
    // Bois gets five boxes and Autres seven; the other rows keep the default. Cordes starts with
    // boxes 2 to 5 ticked, and Cuivres with boxes 0 and 3.
    scene.boxesOf = {{QStringLiteral("STEM Bois"), 5}, {QStringLiteral("STEM Autres"), 7}};
    scene.ticked = {{QStringLiteral("STEM Cordes"), {2, 3, 4, 5}}, {QStringLiteral("STEM Cuivres"), {0, 3}}};
    const sim::NodePtr navigateur = s.navigateur();
    ASSERT_NE(navigateur, nullptr);
    const QList<sim::NodePtr> cordes = casesDe(navigateur, QStringLiteral("STEM Cordes"));
    const QList<sim::NodePtr> cuivres = casesDe(navigateur, QStringLiteral("STEM Cuivres"));
    const QList<sim::NodePtr> bois = casesDe(navigateur, QStringLiteral("STEM Bois"));
    const QList<sim::NodePtr> autres = casesDe(navigateur, QStringLiteral("STEM Autres"));

    // Only boxes 2 to 5 of a row are ticked; boxes 0 and 1 and any box past 5 are left alone, and
    // ticked boxes are not pressed again. Cordes needs no press, and Cuivres gets presses on 2, 4
    // and 5 only. Bois, with five boxes, is asked about but passed over with no press and no line.
    // That leaves 10 of the 12 Aux. rows to add.
    EXPECT_TRUE(Builder::importFromBrowser(s.banc.b, s.filtre()));
    // The track names alone, numbers dropped.
    EXPECT_EQ(s.demandes, nomsDesStems() << QStringLiteral("Reverb"));
    EXPECT_EQ(pressions(cordes), (QList<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pressions(cuivres), (QList<int>{0, 0, 1, 0, 1, 1}));
    EXPECT_EQ(pressions(bois), (QList<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(pressions(autres), (QList<int>{0, 0, 1, 1, 1, 1, 0}));
    // Five boxes: passed over without a line.
    QStringList sansBois = nomsDesStems();
    sansBois.removeAll(QStringLiteral("STEM Bois"));
    EXPECT_EQ(s.banc.tracks().names().mid(3), sansBois);
    EXPECT_EQ(s.lignes(), (QStringList{QStringLiteral("  import : « Reverb » déjà là ou non voulue"),
                                       QStringLiteral("import : 12 piste(s) Aux. dans le modèle, 10 à ajouter"),
                                       QStringLiteral("✓ modèle de stems importé (10 piste(s))")}));
}

TEST(ImportFromBrowser, ABoxThatNeverTicksIsPressedInThreePassesAndItsRowNotCounted)
{
    {
        Scene s;
        // Box 3 of Cordes never ticks. It is pressed four times, and the row is left out of the
        // count of 10. Logic still adds the row through its three ticked boxes, so the project
        // ends with 3 + 11 = 14 tracks.
        s.logic().importScene().deaf = {{QStringLiteral("STEM Cordes"), {3}}};
        const sim::NodePtr navigateur = s.navigateur();
        ASSERT_NE(navigateur, nullptr);
        const QList<sim::NodePtr> cordes = casesDe(navigateur, QStringLiteral("STEM Cordes"));
        EXPECT_TRUE(Builder::importFromBrowser(s.banc.b, s.filtre()));
        EXPECT_EQ(pressions(cordes), (QList<int>{0, 0, 1, 4, 1, 1}));
        EXPECT_EQ(s.lignes().mid(1), (QStringList{QStringLiteral("import : 12 piste(s) Aux. dans le modèle, 10 à ajouter"),
                                                  QStringLiteral("✓ modèle de stems importé (10 piste(s))")}));
        // Logic adds what is ticked: the row's three boxes bring it all the same.
        EXPECT_EQ(s.banc.tracks().count(), 14);
    }
    {
        // The only row wanted: nothing to ask for, Add left alone.
        Scene s({.language = Language::French}, {Track{.name = QStringLiteral("STEM Cordes"), .kind = Kind::Auxiliary}});
        // With all four boxes of the template's only row deaf, each is pressed four times. Nothing
        // is counted, so Add is never pressed. The import answers false, leaves the browser open
        // and adds no track.
        s.logic().importScene().deaf = {{QStringLiteral("STEM Cordes"), {2, 3, 4, 5}}};
        const sim::NodePtr navigateur = s.navigateur();
        ASSERT_NE(navigateur, nullptr);
        const sim::NodePtr ajouter = navigateur->find(QStringLiteral("AXButton"), QStringLiteral("Ajouter"));
        EXPECT_FALSE(Builder::importFromBrowser(s.banc.b, s.filtre()));
        EXPECT_EQ(pressions(casesDe(navigateur, QStringLiteral("STEM Cordes"))), (QList<int>{0, 0, 4, 4, 4, 4}));
        EXPECT_EQ(ajouter->presses, 0);
        EXPECT_EQ(s.lignes(), (QStringList{QStringLiteral("import : 1 piste(s) Aux. dans le modèle, 0 à ajouter"),
                                           QStringLiteral("✗ import : le bouton « Ajouter » n’a rien importé")}));
        EXPECT_EQ(s.logic().importBrowser(), navigateur);
        EXPECT_EQ(s.banc.tracks().count(), 3);
    }
}

TEST(ImportFromBrowser, EveryRowRefusedClosesTheBrowserAndAnswersTrue)
{
    Scene s;
    const sim::NodePtr navigateur = s.navigateur();
    ASSERT_NE(navigateur, nullptr);
    QStringList demandes;
    // When the filter refuses every row, each of the 12 is logged as already there or unwanted.
    // The import then answers true with the nothing-to-import line, and the browser is closed
    // without adding a track.
    EXPECT_TRUE(Builder::importFromBrowser(s.banc.b, [&demandes](const QString& nom) {
        demandes << nom;
        return false;
    }));
    EXPECT_EQ(demandes.size(), 12);
    QStringList attendues;
    for (const QString& n : demandes)
        attendues << QStringLiteral("  import : « %1 » déjà là ou non voulue").arg(n);
    attendues << QStringLiteral("import : 12 piste(s) Aux. dans le modèle, 0 à ajouter") << QStringLiteral("✓ stems déjà présents : rien à importer");
    EXPECT_EQ(s.lignes(), attendues);
    EXPECT_EQ(s.logic().importBrowser(), nullptr);
    EXPECT_EQ(s.banc.tracks().count(), 3);
}

TEST(ImportFromBrowser, NoAddButtonFailsAfterTwelveSearches)
{
    Scene s;
    // With no Add button, the error comes 12 searches of 250 ms after the count line, and the
    // browser is left open.
    s.logic().importScene().addButton = false;
    ASSERT_NE(s.navigateur(), nullptr);
    EXPECT_FALSE(Builder::importFromBrowser(s.banc.b, s.filtre()));
    const QStringList l = s.lignes();
    EXPECT_EQ(l.last(), QStringLiteral("✗ import : bouton « Ajouter » introuvable"));
    EXPECT_EQ(s.quand(QStringLiteral("✗")) - s.quand(QStringLiteral("import : 12")), 12 * 250);
    EXPECT_NE(s.logic().importBrowser(), nullptr);
}

// ---- importFromBrowser on a browser of the tests' own making -----------------------------------

namespace {

// A browser in "Essai - Tracks": Global and Aux. category boxes, the rows given,
// Close and Add. A row's boxes tick when pressed.
struct Navigateur : scenepistes::Arbre {
    // A titled category box, ticked by default (value 1).
    sim::NodePtr boite(const QString& titre, const QRectF& cadre, double valeur = 1)
    {
        return window->add(El(QStringLiteral("AXCheckBox")).title(titre).value(valeur).frame(cadre));
    }
    // A row "1 Aux. <nom>" at y with n boxes.
    QList<sim::NodePtr> ligne(double y, const QString& nom, int n = 6, double x = 932)
    {
        // The row's number, kind and name texts sit at x - 27, x and x + 43. The boxes always
        // start at 1150 and are 22 points apart whatever x is, so moving x moves only the texts.
        // Each box toggles between 0 and 1 when pressed, and a value that is not a number counts
        // as unticked.
        window->add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("1")).frame({x - 27, y, 24, 18}));
        window->add(El(QStringLiteral("AXStaticText")).value(QStringLiteral("Aux.")).frame({x, y, 38, 18}));
        window->add(El(QStringLiteral("AXStaticText")).value(nom).frame({x + 43, y, 170, 18}));
        QList<sim::NodePtr> cases;
        for (int i = 0; i < n; ++i)
            cases << window->add(El(QStringLiteral("AXCheckBox"))
                                     .value(0.0)
                                     .frame({1150 + 22.0 * i, y + 1, 16, 16})
                                     .onPress([](sim::Node& c) {
                                         const double* v = std::get_if<double>(&c.attrs[ax::Value]);
                                         c.attrs.insert(ax::Value, v && *v != 0 ? 0.0 : 1.0);
                                     }));
        return cases;
    }
    sim::NodePtr bouton(const QString& titre, const QRectF& cadre, bool actif = true)
    {
        // Pressing such a button does nothing, so the browser never closes on its own. An Add made
        // this way always ends in "n’a rien importé".
        return window->add(El(QStringLiteral("AXButton")).title(titre).frame(cadre).attr(ax::Enabled, actif).onPress([](sim::Node&) {}));
    }
    QStringList lignes() const { return journal.textes(); }
    qint64 quand(const QString& debut) const
    {
        for (const test::Journal::Ligne& l : journal.lignes())
            if (l.texte.startsWith(debut))
                return l.atMs;
        return -1;
    }

    // Built after the Arbre base, so the builder it logs for already exists.
    test::Journal journal{b};
};

// A filter that accepts every row.
bool tout(const QString&)
{
    return true;
}

} // namespace

TEST(ImportFromBrowser, GlobalAndAuxSixPointsApartAreNotOneRowAndTheBrowserIsReadAgain)
{
    {
        Navigateur n;
        // Global at y 110 and Aux. at y 116 are 6 points apart, too far to be one category row. No
        // browser is found, and the error comes 24 looks of 250 ms after the start.
        n.boite(QStringLiteral("Global"), {910, 110, 60, 18});
        n.boite(QStringLiteral("Aux."), {1092, 116, 52, 18});
        n.ligne(140, QStringLiteral("STEM Cordes"));
        const qint64 debut = n.desk.clock().monotonicMs();
        EXPECT_FALSE(Builder::importFromBrowser(n.b, tout));
        EXPECT_EQ(n.lignes(), QStringList{QStringLiteral("✗ import : navigateur d’import introuvable")});
        EXPECT_EQ(n.quand(QStringLiteral("✗")) - debut, 24 * 250);
    }
    {
        // Moved onto the row after a second: found at a later read.
        Navigateur n;
        n.boite(QStringLiteral("Global"), {910, 110, 60, 18});
        const sim::NodePtr aux = n.boite(QStringLiteral("Aux."), {1092, 116, 52, 18});
        const QList<sim::NodePtr> cases = n.ligne(140, QStringLiteral("STEM Cordes"));
        const sim::NodePtr ajouter = n.bouton(QStringLiteral("Ajouter"), {1330, 850, 90, 22});
        // After one second Aux. is moved to 5.9 points from Global, and a later read finds the
        // browser. Boxes 2 to 5 are pressed once each and Add once. The import still answers false
        // because this Add leaves the browser in place.
        n.desk.clock().schedule(1000ms, [aux] { aux->frame = QRectF(1092, 115.9, 52, 18); });
        EXPECT_FALSE(Builder::importFromBrowser(n.b, tout));
        EXPECT_EQ(pressions(cases), (QList<int>{0, 0, 1, 1, 1, 1}));
        EXPECT_EQ(ajouter->presses, 1);
        // Add took the press, but the browser stayed.
        EXPECT_EQ(n.lignes(), (QStringList{QStringLiteral("import : 1 piste(s) Aux. dans le modèle, 1 à ajouter"),
                                           QStringLiteral("✗ import : le bouton « Ajouter » n’a rien importé")}));
    }
}

TEST(ImportFromBrowser, AnAddThatStaysDisabledIsPressedAfterTheTwelfthSearchButImportsNothing)
{
    Navigateur n;
    n.boite(QStringLiteral("Global"), {910, 110, 60, 18});
    // Global and Aux. share y 110. The row at y 80 lies above the category box, and the row whose
    // texts start 400 points left of Aux. is also not read, although its boxes sit where the real
    // row's are. So only "STEM Cordes" is asked about.
    n.boite(QStringLiteral("Aux."), {1092, 110, 52, 18});
    n.ligne(140, QStringLiteral("STEM Cordes"));
    // Not rows: above the category box, or 400 points left of it.
    n.ligne(80, QStringLiteral("Au-dessus"));
    n.ligne(300, QStringLiteral("Trop à gauche"), 6, 1092 - 400);
    const sim::NodePtr ajouter = n.bouton(QStringLiteral("Ajouter"), {1330, 850, 90, 22}, false);
    QStringList demandes;
    EXPECT_FALSE(Builder::importFromBrowser(n.b, [&demandes](const QString& nom) {
        demandes << nom;
        return true;
    }));
    EXPECT_EQ(demandes, QStringList{QStringLiteral("STEM Cordes")});
    EXPECT_EQ(n.lignes(), (QStringList{QStringLiteral("import : 1 piste(s) Aux. dans le modèle, 1 à ajouter"),
                                       QStringLiteral("✗ import : le bouton « Ajouter » n’a rien importé")}));
    // Twelve searches 0.25 s apart, the press refused, 2 s, then the browser looked for.
    EXPECT_EQ(ajouter->presses, 0);
    EXPECT_GE(n.quand(QStringLiteral("✗")) - n.quand(QStringLiteral("import : 1")), 12 * 250 + 2000);
}

TEST(ImportFromBrowser, AnAddThatClosesTheBrowserAtItsOwnPaceCountsAsDone)
{
    Navigateur n;
    const sim::NodePtr global = n.boite(QStringLiteral("Global"), {910, 110, 60, 18});
    const sim::NodePtr aux = n.boite(QStringLiteral("Aux."), {1092, 110, 52, 18});
    n.ligne(140, QStringLiteral("STEM Cordes"));
    n.ligne(162, QStringLiteral("STEM Bois"));
    const sim::NodePtr ajouter = n.bouton(QStringLiteral("Ajouter"), {1330, 850, 90, 22});
    // The browser goes 3 s after Add: after the 2 s pause, within the looks.
    ajouter->actions.insert(ax::Press, [&n, global, aux](sim::Node&) {
        n.desk.clock().schedule(3000ms, [global, aux] {
            global->detach();
            aux->detach();
        });
        return AxStatus::Success;
    });
    EXPECT_TRUE(Builder::importFromBrowser(n.b, tout));
    EXPECT_EQ(n.lignes(), (QStringList{QStringLiteral("import : 2 piste(s) Aux. dans le modèle, 2 à ajouter"),
                                       QStringLiteral("✓ modèle de stems importé (2 piste(s))")}));
}
