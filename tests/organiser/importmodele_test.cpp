// The tidy's template import, first stage: the working copy and the clean-up of
// the work folder, the chooser of File › Import › Logic Projects…, the copy's path
// in its go-to sheet, confirming, and Logic's refusal; on the simulated Logic in a
// temporary home and virtual time.

#include "scene.h"

#include "library/dossiers.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tt;
using namespace std::chrono_literals;
using Language = sim::SimLogic::Language;
using Kind = sim::SimTracks::Kind;
using Track = sim::SimTracks::Track;
using Focus = sim::SimLogic::ImportScene::Focus;
using ReadBack = sim::SimLogic::ImportScene::ReadBack;

namespace {

// Gives a path (a link itself, not its target) that modification time.
bool dater(const QByteArray& chemin, const QDateTime& quand)
{
    // utimensat takes two times, access then modification; both get the same whole second so the
    // working-copy clean-up sees exactly the age the table asks for.
    timespec t[2];
    t[0].tv_sec = t[1].tv_sec = quand.toSecsSinceEpoch();
    t[0].tv_nsec = t[1].tv_nsec = 0;
    // AT_SYMLINK_NOFOLLOW dates a link itself, so a link in the work folder can look two hours old
    // while the folder it points to keeps its own time.
    return ::utimensat(AT_FDCWD, chemin.constData(), t, AT_SYMLINK_NOFOLLOW) == 0;
}

// The QString form goes through QFile::encodeName so the bytes match what the file system lists;
// the byte form is kept for a name no QString can hold.
bool dater(const QString& chemin, const QDateTime& quand)
{
    return dater(QFile::encodeName(chemin), quand);
}

// QFileInfo::exists follows links, so a dangling or removed-target link would read as absent;
// isSymLink still counts the link itself as present.
bool present(const QString& chemin)
{
    const QFileInfo info(chemin);
    return info.exists() || info.isSymLink();
}

// A package folder holding a file.
void paquet(const QString& chemin, const QByteArray& contenu = "donnees")
{
    // mkpath builds every missing folder down to Alternatives/000; an ASSERT in a void helper only
    // returns from the helper, so the calling test goes on.
    ASSERT_TRUE(QDir().mkpath(chemin + QStringLiteral("/Alternatives/000")));
    QFile f(chemin + QStringLiteral("/Alternatives/000/ProjectData"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

// A file that cannot be opened reads as an empty array, so two missing files would compare equal
// in the checks that use this.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The stems template's tracks: two stems, a reverb return, an instrument.
QList<Track> pistesDuModele()
{
    // Only the first three are Auxiliary, and those are the rows kAuxDuModele expects the browser
    // stage to bring in; Piano keeps the default kind and never arrives.
    return {Track{.name = QStringLiteral("STEM Cordes"), .kind = Kind::Auxiliary},
            Track{.name = QStringLiteral("STEM Bois"), .kind = Kind::Auxiliary},
            Track{.name = QStringLiteral("Reverb"), .kind = Kind::Auxiliary}, Track{.name = QStringLiteral("Piano")}};
}

// The simulated Logic in front with these tracks, the organiser bound to it, the
// stems template in the user's Stems folder.
struct Import : test::OrganiserScene {
    // Twelve numbered tracks by default, so the last one is « T12 », the name the expected log
    // lines quote.
    explicit Import(Language langue = Language::French, int pistes = 12)
        : test::OrganiserScene({.language = langue})
    {
        desk.setFrontmost(logic.pid());
        logic.tracks().setTracks(sim::SimTracks::numbered(pistes));
        // makeTemplate writes the template under the user's Stems folder, which is the template
        // path held in modele.
        EXPECT_TRUE(sim::SimLogic::makeTemplate(modele, pistesDuModele()));
        // Progress lines go to progres, kept apart from the log lines that textes() returns.
        o.progress = [this](const QString& p) { progres << p; };
    }

    // Runs the whole import stage on modele; the callback is asked once for each row offered and
    // accepts each, so demandes ends up listing the rows in order.
    bool importer()
    {
        return o.importTemplate(modele, [this](const QString& ligne) {
            demandes << ligne;
            return true;
        });
    }

    // The copy the import makes now.
    QString copie()
    {
        // The name comes from the virtual clock's current second, and the import advances that
        // clock, so tests must call this before importer() to get the path the import used.
        return joinPath(Dossiers::travail(), QStringLiteral("Stems %1.logicx").arg(desk.clock().now().toSecsSinceEpoch()));
    }

    // The import's own lines: the track list's and the menus' left out.
    QStringList lignesImport() const
    {
        // Keeps the lines starting "import", "dernière piste" or "menu introuvable", in log order;
        // anything else the organiser logs is dropped.
        QStringList out;
        for (const QString& l : textes())
            if (l.startsWith(QStringLiteral("import")) || l.startsWith(QStringLiteral("dernière piste"))
                || l.startsWith(QStringLiteral("menu introuvable")))
                out << l;
        return out;
    }

    // The keys posted down, with their modifiers.
    QList<QPair<quint16, quint64>> touchesEtModificateurs() const
    {
        // Only key-down events count, so each key press appears once, with the modifier flags it
        // was posted with.
        QList<QPair<quint16, quint64>> out;
        for (const sim::PostedEvent& e : desk.events())
            if (e.event.kind == EventKind::KeyDown)
                out << qMakePair(e.event.keyCode, e.event.flags);
        return out;
    }

    QString menu() const
    {
        // L3 picks the label for the scene's language; the three parts are joined with " > " to
        // match what logic.pressed() records, unlike the " › " the log lines use.
        return QStringList{logic.L3(QStringLiteral("Fichier"), QStringLiteral("File"), QStringLiteral("Archivo")),
                           logic.L3(QStringLiteral("Importer"), QStringLiteral("Import"), QStringLiteral("Importar")),
                           logic.L3(QStringLiteral("Projets Logic…"), QStringLiteral("Logic Projects…"), QStringLiteral("Proyectos de Logic…"))}
            .join(QStringLiteral(" > "));
    }

    // modele is the first data member, so it is set after the base scene is built and before the
    // constructor body, which already reads it.
    const QString modele = joinPath(Dossiers::stems(), QStringLiteral("Stems.logicx"));
    QStringList progres;
    QStringList demandes;
};

// The browser stage's lines when it brings the template's three Aux. rows in.
const QStringList kNavigateur{QStringLiteral("import : 3 piste(s) Aux. dans le modèle, E/S cochées : 3 (cases cochées 12/12)"),
                              QStringLiteral("import du modèle de stems : terminé")};
// The order the Aux rows arrive in, the same as in pistesDuModele().
const QStringList kAuxDuModele{QStringLiteral("STEM Cordes"), QStringLiteral("STEM Bois"), QStringLiteral("Reverb")};

constexpr quint64 kCommandShift = keys::CommandFlag | keys::ShiftFlag;
using Touches = QList<QPair<quint16, quint64>>;
// Each pair has the same form as a touchesEtModificateurs() entry, so key sequences can be
// compared with plain list equality.
const QPair<quint16, quint64> kAllerA{keys::G, kCommandShift};
const QPair<quint16, quint64> kRetour{keys::Return, 0};
const QPair<quint16, quint64> kEchap{keys::Escape, 0};

} // namespace

// ---- The working copy ---------------------------------------------------------------------

TEST(ImportWorkingCopy, NamedFromTheClockAndOnlyOldWorkingCopiesCleanedAway)
{
    Import s;
    // Taken before workingCopy(); no virtual time passes in between, so the expected copy name
    // uses this same second.
    const QDateTime maintenant = s.desk.clock().now();
    const QString travail = Dossiers::travail();
    const auto dans = [&travail](const char* nom) { return joinPath(travail, QString::fromUtf8(nom)); };
    const auto ilYa = [&maintenant](qint64 secondes) { return maintenant.addSecs(-secondes); };

    // Outside the work folder, what a link points to.
    const QString dehors = s.home.home(QStringLiteral("Dehors"));
    // The folder a link in the work folder will point at; it must survive the clean-up untouched.
    paquet(dehors, "à garder");

    enum Genre { Paquet, Fichier, Lien };
    // age is seconds before now given to each entry; reste is whether it survives. Only entries
    // named like a working copy ("Stems …" or "ReverbBus …" with a number) and two hours old go, a
    // link included; the 600-second copy, notes.txt and "Mon projet.logicx" stay.
    const struct {
        const char* nom;
        Genre genre;
        qint64 age;
        bool reste;
    } entrees[] = {
        {"Stems 1600000000.logicx", Paquet, 7200, false},
        {"Stems 1600000001.logicx", Paquet, 600, true},
        {"ReverbBus 1600000002.logicx", Paquet, 7200, false},
        {"notes.txt", Fichier, 7200, true},
        {"Mon projet.logicx", Paquet, 7200, true},
        {"Stems 1600000003.logicx", Lien, 7200, false},
    };
    for (const auto& e : entrees) {
        const QString chemin = dans(e.nom);
        if (e.genre == Paquet)
            paquet(chemin);
        else if (e.genre == Fichier)
            ASSERT_TRUE(s.home.write(chemin, "mes notes").size());
        else
            ASSERT_TRUE(QFile::link(dehors, chemin));
        // Dated after creation, since creating an entry stamps it with the real current time.
        ASSERT_TRUE(dater(chemin, ilYa(e.age))) << e.nom;
    }
    // An entry whose date cannot be read: a name the folder lists but that, once
    // read as text, names nothing on disk.
    const QByteArray illisible = QFile::encodeName(travail) + QByteArray("/\xff" "Stems 1600000004.logicx");
    // Makes sure the work folder exists before the raw mkdir below, which does not create parents.
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(QFile::encodeName(travail))));
    // ::mkdir takes the raw bytes so the entry is made under a name that QString decoding cannot
    // round-trip.
    ASSERT_EQ(::mkdir(illisible.constData(), 0755), 0);
    ASSERT_TRUE(dater(illisible, ilYa(7200)));

    // The copy happens and the clean-up runs in the same call; the copy is named from the current
    // second.
    const QString copie = s.o.workingCopy(s.modele);
    EXPECT_EQ(copie, joinPath(travail, QStringLiteral("Stems %1.logicx").arg(maintenant.toSecsSinceEpoch())));
    EXPECT_EQ(lire(copie + QStringLiteral("/Alternatives/000/Tracks.json")), lire(s.modele + QStringLiteral("/Alternatives/000/Tracks.json")));
    // A clean copy logs nothing, even though one entry's date could not be read.
    EXPECT_TRUE(s.textes().isEmpty());

    for (const auto& e : entrees) {
        SCOPED_TRACE(e.nom);
        EXPECT_EQ(present(dans(e.nom)), e.reste);
    }
    struct stat st {};
    // lstat succeeding shows the unreadable entry was left in place rather than removed or failing
    // the copy.
    EXPECT_EQ(::lstat(illisible.constData(), &st), 0);
    // The link went, never what it pointed to.
    EXPECT_EQ(lire(dehors + QStringLiteral("/Alternatives/000/ProjectData")), QByteArray("à garder"));
    EXPECT_EQ(lire(dans("notes.txt")), QByteArray("mes notes"));
    ::rmdir(illisible.constData());
}

TEST(ImportWorkingCopy, TwoImportsInTheSameSecondTheSecondUsesTheTemplateItself)
{
    Import s;
    // A first copy in this second takes the name the import will also want.
    const QString premiere = s.o.workingCopy(s.modele);
    // The clock has not moved, so copie() gives exactly the path just made.
    EXPECT_EQ(premiere, s.copie());
    EXPECT_TRUE(s.textes().isEmpty());

    // The same second: the copy's name is taken; the whole stage enters the
    // template's own path, and Logic reads the template.
    EXPECT_TRUE(s.importer());
    ASSERT_FALSE(s.textes().isEmpty());
    const QString ligne = s.textes().first();
    EXPECT_TRUE(ligne.startsWith(QStringLiteral("import : copie de travail impossible ("))) << ligne.toStdString();
    EXPECT_TRUE(ligne.endsWith(QStringLiteral("), modèle d’origine utilisé"))) << ligne.toStdString();
    // The parentheses must hold some reason text, so the line is longer than its empty-reason
    // form.
    EXPECT_GT(ligne.size(), QStringLiteral("import : copie de travail impossible (), modèle d’origine utilisé").size());
    EXPECT_EQ(s.logic.chooserPath(), s.modele);
    // Advancing by the browser delay lets the simulated Logic read what was confirmed.
    s.desk.clock().advance(s.logic.importScene().browser);
    EXPECT_EQ(s.logic.importsRead(), QStringList{s.modele});
    // The first copy is untouched.
    EXPECT_EQ(lire(premiere + QStringLiteral("/Alternatives/000/Tracks.json")), lire(s.modele + QStringLiteral("/Alternatives/000/Tracks.json")));

    // Without a template, no copy either.
    const QString absent = joinPath(Dossiers::stems(), QStringLiteral("Absent.logicx"));
    // Clears the log so the next check sees only the absent template's line.
    s.lignes.clear();
    // With no template to copy, workingCopy() hands back the given path and logs one line.
    EXPECT_EQ(s.o.workingCopy(absent), absent);
    ASSERT_EQ(s.textes().size(), 1);
    EXPECT_TRUE(s.textes().first().startsWith(QStringLiteral("import : copie de travail impossible (")));
}

TEST(ImportWorkingCopy, TheEffectBusTemplateIsFoundWhereTheTemplatesAre)
{
    // A fresh home holds no ReverbBus template, so fxTemplate() has nothing to find.
    test::TempHome home;
    EXPECT_FALSE(ProjectOrganizer::fxTemplate().has_value());
    const QString reverb = joinPath(Dossiers::stems(), QStringLiteral("ReverbBus.logicx"));
    paquet(reverb);
    // Once the package exists under the Stems folder, its full path is returned.
    EXPECT_EQ(ProjectOrganizer::fxTemplate(), std::optional<QString>(reverb));
}

// ---- The whole stage ----------------------------------------------------------------------

TEST(ImportTemplate, TheCopysPathGoesThroughTheChooserInEachLanguage)
{
    // A fresh scene per language, since the menu labels and Logic's texts depend on it.
    for (const Language langue : {Language::French, Language::English, Language::Spanish}) {
        Import s(langue);
        SCOPED_TRACE(s.menu().toStdString());
        // Taken before importer(), while the clock still shows the second the copy will be named
        // from.
        const QString copie = s.copie();
        EXPECT_TRUE(s.importer());

        EXPECT_EQ(s.progres, QStringList{QStringLiteral("Importing template “Stems”")});
        EXPECT_EQ(s.lignesImport(), QStringList{QStringLiteral("dernière piste sélectionnée : « T12 » (piste 12)")} + kNavigateur);
        // The last track selected: the template's come in after it, selected.
        EXPECT_EQ(s.logic.tracks().names().mid(11), QStringList{QStringLiteral("T12")} + kAuxDuModele);
        // Indices are zero-based: T12 sits at 11, so 12, 13 and 14 are the three new rows, left
        // selected.
        EXPECT_EQ(s.logic.tracks().selected(), (QList<int>{12, 13, 14}));
        EXPECT_TRUE(s.logic.pressed().contains(s.menu()));
        // Command-Shift-G and Return in the go-to field; the Import button pressed.
        EXPECT_EQ(s.touchesEtModificateurs(), (Touches{kAllerA, kRetour}));
        EXPECT_EQ(s.logic.chooserPath(), copie);
        EXPECT_EQ(s.logic.importChooser(), nullptr);
        EXPECT_EQ(s.desk.modalWindow(s.logic.app()), nullptr);
        EXPECT_TRUE(s.logic.alertAnswers().isEmpty());
        // Logic went on to its browser, with the copy, and closed it after Add.
        EXPECT_EQ(s.logic.importsRead(), QStringList{copie});
        EXPECT_EQ(s.logic.importBrowser(), nullptr);
        // The working copy is kept on disk after Logic has read it.
        EXPECT_TRUE(QFileInfo(copie).isDir());
    }
}

TEST(ImportTemplate, AProjectWithoutTracksHasNoTrackClicked)
{
    // No tracks: nothing to select first, so no "dernière piste" line and no click.
    Import s(Language::French, 0);
    const QString copie = s.copie();
    EXPECT_TRUE(s.importer());
    EXPECT_EQ(s.lignesImport(), kNavigateur);
    // The only tracks are the three Aux rows the import brought in.
    EXPECT_EQ(s.logic.tracks().names(), kAuxDuModele);
    // No mouse-down at all, since there is no last track to click.
    for (const sim::PostedEvent& e : s.desk.events())
        EXPECT_NE(e.event.kind, EventKind::MouseDown);
    EXPECT_TRUE(s.logic.pressed().contains(s.menu()));
    EXPECT_EQ(s.logic.chooserPath(), copie);
}

TEST(ImportTemplate, EachFailureOfTheChooserLogsItsLinePressesItsKeysAndAnswersFalse)
{
    const QString ligneMenu = QStringLiteral("import : menu Fichier › Importer › Projets Logic introuvable");
    const QString ligneSelecteur = QStringLiteral("import : le sélecteur de fichiers ne s’est pas ouvert");
    const QString ligneChemin = QStringLiteral("import : le chemin n’a pas pu être saisi");
    const auto ligneChamp = [](const char* role) {
        return QStringLiteral("import : le champ « Aller au dossier » n’a pas le focus (%1)").arg(QLatin1String(role));
    };
    // What becomes of the file chooser: never opened, cancelled with Escape, confirmed, or still
    // pending when the organiser gives up.
    enum class Selecteur { Jamais, Annule, Confirme, Ouvert };
    const struct {
        const char* nom;
        std::function<void(Import&)> scene;
        QStringList lignes;
        Touches touches;
        Selecteur selecteur;
        // Only the cases whose path is confirmed reach the browser; the combo box and the missing
        // Import button still confirm, the latter with a second Return.
        bool navigateur;   // Logic goes on to its browser with the copy
    } cas[] = {
        {"menu missing", [](Import& s) { s.logic.importItem()->detach(); },
         {QStringLiteral("menu introuvable : Fichier › Importer › Projets Logic…"), ligneMenu}, {}, Selecteur::Jamais, false},
        {"chooser after the 24 looks", [](Import& s) { s.logic.importScene().chooser = 7000ms; }, {ligneSelecteur}, {},
         Selecteur::Ouvert, false},
        {"no focused element", [](Import& s) { s.logic.importScene().goToFocus = Focus::Nothing; }, {}, {kAllerA, kEchap},
         Selecteur::Annule, false},
        {"combo box", [](Import& s) { s.logic.importScene().goToFocus = Focus::ComboBox; }, {}, {kAllerA, kRetour},
         Selecteur::Confirme, true},
        {"focused button", [](Import& s) { s.logic.importScene().goToFocusOnButton = true; }, {ligneChamp("AXButton")},
         {kAllerA, kEchap}, Selecteur::Annule, false},
        {"focused file list", [](Import& s) { s.logic.importScene().goToFocus = Focus::FileList; }, {ligneChamp("AXOutline")},
         {kAllerA, kEchap}, Selecteur::Annule, false},
        {"one character changed", [](Import& s) { s.logic.importScene().goToReadBack = ReadBack::LastCharacterChanged; },
         {ligneChemin}, {kAllerA, kEchap}, Selecteur::Annule, false},
        {"slash added", [](Import& s) { s.logic.importScene().goToReadBack = ReadBack::SlashAdded; }, {ligneChemin},
         {kAllerA, kEchap}, Selecteur::Annule, false},
        {"no confirm button", [](Import& s) { s.logic.importScene().importButton = false; }, {}, {kAllerA, kRetour, kRetour},
         Selecteur::Confirme, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Import s;
        // Configures the simulated Logic for this case before anything runs.
        c.scene(s);
        const QString copie = s.copie();
        qint64 menuA = -1;
        // Polls every 10 ms of virtual time until the menu press is recorded, noting when; the
        // press is thus seen at most 10 ms late.
        std::function<void()> guetter = [&] {
            if (s.logic.pressed().contains(s.menu()))
                menuA = s.desk.clock().monotonicMs();
            else
                s.desk.clock().schedule(10ms, guetter);
        };
        // Started before importer() so its scheduled polls run while the import advances the
        // clock.
        guetter();
        // Confirmed, the browser stage brings the rows in.
        EXPECT_EQ(s.importer(), c.navigateur);
        // Every case first logs the last selected track; the browser's two lines follow only when
        // the path was confirmed.
        const QStringList attendues = QStringList{QStringLiteral("dernière piste sélectionnée : « T12 » (piste 12)")} + c.lignes
                                    + (c.navigateur ? kNavigateur : QStringList{});
        EXPECT_EQ(s.lignesImport(), attendues);
        EXPECT_EQ(s.touchesEtModificateurs(), c.touches);
        // The row callback is asked for the three Aux rows only when Logic reached its browser.
        EXPECT_EQ(s.demandes, c.navigateur ? kAuxDuModele : QStringList{});
        switch (c.selecteur) {
        case Selecteur::Jamais: EXPECT_EQ(s.logic.importChooser(), nullptr); break;
        case Selecteur::Annule:
        case Selecteur::Confirme:
            EXPECT_EQ(s.logic.importChooser(), nullptr);
            // Cancelled or confirmed, the go-to sheet must be gone too, not left over Logic.
            EXPECT_EQ(s.logic.goToSheet(), nullptr);
            break;
        case Selecteur::Ouvert:
            // The 24 looks, 0.25 s before each, gone by when the line came.
            ASSERT_GE(menuA, 0);
            // 24 looks at 0.25 s each make 6000 ms from the menu press; allowing 10 ms of polling
            // lag gives the 5950 floor, and the chooser appearing at 7000 ms bounds it below 6500.
            EXPECT_GE(s.lignes.last().atMs - menuA, 5950);   // the menu seen within 10 ms
            EXPECT_LT(s.lignes.last().atMs - menuA, 6500);
            EXPECT_EQ(s.logic.importChooser(), nullptr);
            // Two more seconds pass the 7000 ms chooser delay, so Logic opens it after the
            // organiser stopped looking.
            s.desk.clock().advance(2s);
            EXPECT_NE(s.logic.importChooser(), nullptr);   // left to Logic
            break;
        }
        // Lets any browser stage already started finish, plus a margin, before checking what Logic
        // read.
        s.desk.clock().advance(s.logic.importScene().browser + 100ms);
        EXPECT_EQ(s.logic.importsRead(), c.navigateur ? QStringList{copie} : QStringList{});
        if (c.selecteur == Selecteur::Confirme) {
            EXPECT_EQ(s.logic.chooserPath(), copie);
        }
    }
}

TEST(ImportTemplate, CancelledWhileTheChooserIsAwaitedItThrowsAndLeavesTheChooserOpen)
{
    Import s;
    // The chooser takes 3 s to appear, so a cancel 1 s after the menu press lands while it is
    // still awaited.
    s.logic.importScene().chooser = 3000ms;
    // Once the menu press is seen, schedules the cancel 1000 ms later; until then keeps polling
    // every 10 ms.
    std::function<void()> guetter = [&] {
        if (s.logic.pressed().contains(s.menu()))
            s.desk.clock().schedule(1000ms, [&] { s.o.task.cancel(); });
        else
            s.desk.clock().schedule(10ms, guetter);
    };
    guetter();
    EXPECT_EQ(test::fin([&] { s.importer(); }), QStringLiteral("cancelled"));
    // Only the first line: no chooser failure is logged when the wait ends by cancellation.
    EXPECT_EQ(s.lignesImport(), QStringList{QStringLiteral("dernière piste sélectionnée : « T12 » (piste 12)")});
    // Past the 3 s delay the chooser appears, and nothing closes it.
    s.desk.clock().advance(3s);
    EXPECT_NE(s.logic.importChooser(), nullptr);
    EXPECT_TRUE(s.touchesEtModificateurs().isEmpty());
    EXPECT_EQ(s.logic.goToSheet(), nullptr);
}

// ---- Logic's refusal ----------------------------------------------------------------------

TEST(ImportAlert, ARefusalGivesItsTextAndOneOtherPressingItsDefaultButtonElseTheFirstOfCancelAndOk)
{
    const struct {
        Language langue;
        QStringList textes;
        QStringList boutons;
        std::optional<QString> message;
        QString presse;
        // Index of the alert's default button; std::nullopt means the alert has none, leaving the
        // choice to Cancel/OK order.
        std::optional<qsizetype> defaut = 0;   // the alert's default button, the first as the system's
    } cas[] = {
        {Language::French,
         {QStringLiteral("Attention"), QStringLiteral("Import IMPOSSIBLE : le projet est verrouillé."), QStringLiteral("Détails"),
          QStringLiteral("Encore")},
         {QStringLiteral("OK"), QStringLiteral("Annuler")},
         QStringLiteral("Import IMPOSSIBLE : le projet est verrouillé. Attention"), QStringLiteral("OK")},
        {Language::French, {QStringLiteral("Le projet « X » est DÉJÀ OUVERT."), QStringLiteral("Le projet « X » est DÉJÀ OUVERT.")},
         {QStringLiteral("Annuler"), QStringLiteral("OK")}, QStringLiteral("Le projet « X » est DÉJÀ OUVERT."), QStringLiteral("Annuler")},
        {Language::English, {QStringLiteral("Import impossible: “X” cannot be found."), QStringLiteral("Check the path.")},
         {QStringLiteral("Cancel"), QStringLiteral("OK")}, QStringLiteral("Import impossible: “X” cannot be found. Check the path."),
         QStringLiteral("Cancel")},
        // A Spanish system's OK, the alert's default or not.
        {Language::Spanish, {QStringLiteral("Importación impossible"), QString()}, {QStringLiteral("Aceptar")},
         QStringLiteral("Importación impossible"), QStringLiteral("Aceptar")},
        {Language::Spanish, {QStringLiteral("No se puede importar.")}, {QStringLiteral("Detalles"), QStringLiteral("Aceptar")},
         QStringLiteral("No se puede importar."), QStringLiteral("Aceptar"), std::nullopt},
        // The default button before the first of Cancel and OK.
        {Language::French, {QStringLiteral("Import impossible.")}, {QStringLiteral("Annuler"), QStringLiteral("OK")},
         QStringLiteral("Import impossible."), QStringLiteral("OK"), 1},
        {Language::French, {QStringLiteral("Import impossible.")}, {QStringLiteral("Annuler"), QStringLiteral("OK")},
         QStringLiteral("Import impossible."), QStringLiteral("Annuler"), std::nullopt},
        // Neither word: no refusal seen, nothing pressed.
        {Language::French, {QStringLiteral("Le projet a été modifié."), QStringLiteral("Enregistrer ?")},
         {QStringLiteral("Annuler"), QStringLiteral("OK")}, std::nullopt, QString()},
        {Language::English, {QStringLiteral("The project was changed.")}, {QStringLiteral("OK")}, std::nullopt, QString()},
        // Logic's words in English and Spanish.
        {Language::English, {QStringLiteral("The project “X” is ALREADY OPEN.")}, {QStringLiteral("OK")},
         QStringLiteral("The project “X” is ALREADY OPEN."), QStringLiteral("OK")},
        {Language::Spanish, {QStringLiteral("No se puede importar.")}, {QStringLiteral("OK")}, QStringLiteral("No se puede importar."),
         QStringLiteral("OK")},
        {Language::Spanish, {QStringLiteral("El proyecto «X» ya está abierto.")}, {QStringLiteral("OK")},
         QStringLiteral("El proyecto «X» ya está abierto."), QStringLiteral("OK")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.textes.first().toStdString());
        Import s(c.langue);
        // Shows the texts and buttons as an AXDialog with the given default, in front of Logic.
        s.logic.showAlert(c.textes, c.boutons, QStringLiteral("AXDialog"), c.defaut);
        const std::optional<QString> message = s.o.importAlert();
        // value_or turns both optionals into printable strings so a mismatch shows which side had
        // no message.
        EXPECT_EQ(message.value_or(QStringLiteral("<none>")).toStdString(), c.message.value_or(QStringLiteral("<none>")).toStdString());
        // An empty presse means no button may be pressed at all.
        EXPECT_EQ(s.logic.alertAnswers(), c.presse.isEmpty() ? QStringList{} : QStringList{c.presse});
        // importAlert() itself logs nothing; it only reports and answers.
        EXPECT_TRUE(s.textes().isEmpty());
    }
    // No window shows one.
    Import s;
    // With no alert shown, no refusal is reported.
    EXPECT_EQ(s.o.importAlert(), std::nullopt);
}

TEST(ImportTemplate, LogicsRefusalIsLoggedAnsweredAndGivesFalse)
{
    for (const Language langue : {Language::French, Language::English, Language::Spanish}) {
        SCOPED_TRACE(int(langue));
        Import s(langue);
        // A template whose data file does not read: Logic refuses the copy.
        QFile::remove(s.modele + QStringLiteral("/Alternatives/000/ProjectData"));
        // Taken before the import, since the refusal text names the copy's file name.
        const QString copie = s.copie();
        // The refusal alert appears 500 ms into the import.
        s.logic.importScene().refusal = 500ms;
        EXPECT_FALSE(s.importer());
        const QStringList lignes = s.lignesImport();
        // The last-track line, then the refusal; no browser lines follow.
        ASSERT_EQ(lignes.size(), 2);
        const QString nom = QFileInfo(copie).fileName();
        const QString refus = langue == Language::French  ? QStringLiteral("Importation impossible : « %1 » n’est pas un projet lisible.")
                              : langue == Language::English ? QStringLiteral("Import impossible: “%1” is not a readable project.")
                                                            : QStringLiteral("No se puede importar: «%1» no es un proyecto legible.");
        EXPECT_EQ(lignes.at(1), QStringLiteral("import refusé par Logic : ") + refus.arg(nom));
        // Answered with the system's OK, "Aceptar" in Spanish: nothing left open over Logic.
        EXPECT_EQ(s.logic.alertAnswers(), QStringList{langue == Language::Spanish ? QStringLiteral("Aceptar") : QStringLiteral("OK")});
        EXPECT_EQ(s.desk.modalWindow(s.logic.app()), nullptr);
        EXPECT_EQ(s.logic.importChooser(), nullptr);
        // Refused before the browser, so no row was offered to the callback.
        EXPECT_TRUE(s.demandes.isEmpty());
    }
}
