/*
 * Checks the support diagnostic report end to end. Diagnostic::creer gathers facts away from the
 * caller and calls back later on the main thread with the written path or none.
 * Diagnostic::rassembler collects a machine's facts into Faits, and Diagnostic::lignes turns Faits
 * into the report's lines; the variant table calls these two directly. A MachineRapport fixture
 * fills a temporary home with a known machine. The golden test compares the whole file to a stored
 * copy whose temporary folder is replaced by a mark, while each variant changes one thing and
 * checks only the lines it concerns.
 */
#include "support/diagnostic.h"

#include "platform/defaults.h"
#include "platform/jsonfile.h"
#include "supportlib/rapport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;
using tt::test::MachineRapport;

namespace {

// The report the workshop writes, waited for on the main thread: the written
// path, or none.
std::optional<QString> rapport(const QStringList& infos, const std::optional<QString>& journal)
{
    // creer finds its workshop through the scoped services, installed only for the length of this
    // call.
    AtelierDiagnostic atelier;
    ScopedServices scope;
    scope.install<AtelierDiagnostic>(atelier);
    // Outer optional: whether the callback has run; inner: the written path, empty when nothing
    // was written.
    std::optional<std::optional<QString>> fin;
    Diagnostic::creer(infos, journal, [&fin](const std::optional<QString>& chemin) { fin = chemin; });
    // creer must return before calling back; attendreQue then pumps until the callback sets fin.
    EXPECT_FALSE(fin) << "the answer comes from the worker, later";
    EXPECT_TRUE(test::attendreQue([&] { return fin.has_value(); }));
    // If the wait times out, fin stays empty and the caller gets no path, after the failed
    // expectation above.
    return fin.value_or(std::nullopt);
}

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    // A missing or unreadable file reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The golden file, with the temporary folder in place of its mark.
QByteArray dore(const QString& base)
{
    QByteArray octets = lire(QStringLiteral(TT_SUPPORTLIB_DONNEES "/diagnostic.txt"));
    // replace edits octets in place and returns it, putting the temporary base path wherever the
    // mark @BASE@ appears.
    return octets.replace("@BASE@", base.toUtf8());
}

qsizetype indexDe(const QStringList& lignes, const QString& ligne)
{
    return lignes.indexOf(ligne);
}

} // namespace

TEST(Diagnostic, GoldenReportFromTheFixtureMachine)
{
    MachineRapport m;
    m.remplir();
    const std::optional<QString> chemin = rapport(MachineRapport::infos(), MachineRapport::cheminJournal());
    ASSERT_TRUE(chemin);
    // The report lands on the Desktop under the fixture's home, named after the report's UTC day.
    EXPECT_EQ(*chemin, m.home.home(QStringLiteral("Desktop/TesmoraTemplate - diagnostic - 2026-12-16.txt")));
    // Shown in the file manager, once, when written.
    EXPECT_EQ(m.bureau.journal, QStringList{QStringLiteral("reveal ") + *chemin});

    const QByteArray octets = lire(*chemin);
    const QByteArray attendu = dore(m.home.base());
    // The copy turns the base path back into @BASE@, so it has the same form as the golden file.
    if (octets != attendu) {
        // Beside the build, to compare by eye.
        QFile sortie(QDir::temp().filePath(QStringLiteral("diagnostic-obtenu.txt")));
        if (sortie.open(QIODevice::WriteOnly))
            sortie.write(QByteArray(octets).replace(m.home.base().toUtf8(), "@BASE@"));
    }
    // An empty expectation means the golden file could not be read; stop rather than compare
    // against nothing.
    ASSERT_FALSE(attendu.isEmpty());
    EXPECT_EQ(octets, attendu);
    // UTF-8 without BOM, no LF after the last line (two spaces: the journal's empty
    // last piece).
    EXPECT_FALSE(octets.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(octets.endsWith("\n  "));
    // Splitting on LF keeps the text after the last LF as a final element, which the count below
    // includes.
    const QStringList lignes = QString::fromUtf8(octets).split(u'\n');
    const qsizetype journal = indexDe(lignes, QStringLiteral("JOURNAL (200 dernières lignes de etapes.txt)"));
    ASSERT_GE(journal, 0);
    // Lines after the heading: 50 journal lines plus that trailing piece, so 51.
    EXPECT_EQ(lignes.size() - journal - 1, 51) << "50 lines and the empty piece after the last LF";
}

TEST(Diagnostic, ComponentsAreSortedByCodePointsAndPickedByPlayerWord)
{
    // Order is by code point, not by locale: uppercase K and T come before lowercase l, and U+FF21
    // comes before the emoji even though the emoji's UTF-16 surrogates are numerically smaller.
    EXPECT_EQ(Diagnostic::retenus({QStringLiteral("labs.component"), QStringLiteral("Vital.component"),
                                   QStringLiteral("Kontakt 8.component"), QStringLiteral("Kontakt notes.txt"),
                                   QStringLiteral("SINE.COMPONENT"), QStringLiteral("Tessa vi .component"),
                                   QStringLiteral("Revival.component"), QStringLiteral("\U0001F3B9 UVI.component"),
                                   QStringLiteral("\uFF21 uvi.component")}),
              (QStringList{QStringLiteral("Kontakt 8.component"), QStringLiteral("Tessa vi .component"),
                           QStringLiteral("labs.component"), QStringLiteral("\uFF21 uvi.component"),
                           QStringLiteral("\U0001F3B9 UVI.component")}))
        << "\"Revival\" holds \"vi\" without the space; a character beyond the BMP sorts after U+FF21";
    // The count of player words is pinned, so adding or removing one must update this test.
    EXPECT_EQ(Diagnostic::motsLecteurs().size(), 18);
}

TEST(Diagnostic, LocalDateLineAndUtcFileName)
{
    // 23:30 at UTC−5 is 04:30 UTC on 16 December, so the date line keeps the local 15th while the
    // file name takes the UTC 16th.
    const QDateTime soir(QDate(2026, 12, 15), QTime(23, 30, 0), QTimeZone(-5 * 3600));
    EXPECT_EQ(Diagnostic::dateLocale(soir, QLocale(QLocale::French, QLocale::France)),
              QStringLiteral("mardi 15 décembre 2026 23:30:00"));
    EXPECT_EQ(Diagnostic::dateLocale(soir, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("Tuesday, December 15, 2026 11:30:00 PM"));
    EXPECT_EQ(Diagnostic::nomFichier(QStringLiteral("TesmoraTemplate"), soir.toUTC().date()),
              QStringLiteral("TesmoraTemplate - diagnostic - 2026-12-16.txt"));
}

// Each variant starts from the golden machine and changes one thing; the lines
// named must be there, one after the other, and the others absent.
TEST(Diagnostic, Variants)
{
    // One variant: a change to the filled machine, the information lines and whether a journal
    // path is passed, an optional edit of the gathered facts, then the lines expected in a run,
    // the lines that must be absent, and optionally the file name.
    struct Cas {
        const char* nom;
        std::function<void(MachineRapport&)> machine;
        QStringList infos = MachineRapport::infos();
        bool journal = true;
        std::function<void(Diagnostic::Faits&)> faits = {};
        QStringList suite = {};       // consecutive lines
        QStringList absentes = {};
        std::optional<QString> fichier = {};
    };
    const QString reglages = QStringLiteral("RÉGLAGES ET ÉTAT DE L’APPLI");
    const QString journal = QStringLiteral("JOURNAL (200 dernières lignes de etapes.txt)");
    // Trailing fields fall back to their defaults, so an entry that stops early checks only what
    // it lists.
    const Cas cas[] = {
        {"no Logic", [](MachineRapport& m) { m.bureau.logics.clear(); m.bureau.ouvertes.clear(); }, MachineRapport::infos(), true, {},
         {QStringLiteral("LOGIC PRO"), QStringLiteral("  aucun Logic Pro trouvé"), QStringLiteral("  Ouvert maintenant : non")}},
        {"Logic running without a bundle", [](MachineRapport& m) { m.bureau.ouvertes.clear(); m.logicOuvert(QString()); },
         MachineRapport::infos(), true, {}, {QStringLiteral("  Ouvert maintenant : oui")}},
        {"both component folders missing",
         [](MachineRapport&) {
             // With both component folders gone, the player section prints its none-found line,
             // then a blank, then the next heading.
             QDir(MachineRapport::composantsSysteme()).removeRecursively();
             QDir(MachineRapport::composantsUtilisateur()).removeRecursively();
         },
         MachineRapport::infos(), true, {},
         {QStringLiteral("LECTEURS D’INSTRUMENTS (Audio Units)"), QStringLiteral("  aucun trouvé"), QString(),
          QStringLiteral("BIBLIOTHÈQUES NKS (Patches rapides)")}},
        {"a first NKS bank without preset", [](MachineRapport&) {}, MachineRapport::infos(), true,
         [](Diagnostic::Faits& f) { f.banques.first().presets.clear(); },
         {QStringLiteral("  Zeta › Zed : 1 sons, 1 lisibles, plugin NON TROUVÉ (magic 000000FF), 0 sans patch"), QString(),
          QStringLiteral("INSTRUMENTS TROUVÉS SUR LES DISQUES (sans patch), par éditeur et lecteur")},
         {}},
        {"no NKS bank",
         [](MachineRapport&) {
             QDir(libraryPath(QStringLiteral("Application Support"))).removeRecursively();
             // The NKS list names three paths that do not exist, so the section reports no file
             // found while still showing the count of 3 listed.
             NKS::enregistrerListe({QStringLiteral("/nulle/part/a.nksf"), QStringLiteral("/nulle/part/b.nksf"),
                                    QStringLiteral("/nulle/part/c.nksf")});
         },
         MachineRapport::infos(), true, {},
         {QStringLiteral("BIBLIOTHÈQUES NKS (Patches rapides)"), QStringLiteral("  aucun fichier NKS trouvé (relevés : 3)"), QString()}},
        {"an empty disk index", [](MachineRapport&) { QFile::remove(Disques::fichierCache()); }, MachineRapport::infos(), true, {},
         {QStringLiteral("INSTRUMENTS TROUVÉS SUR LES DISQUES (sans patch), par éditeur et lecteur"),
          QStringLiteral("  aucun (analyse des disques pas encore faite ?)"), QString(), reglages}},
        {"no information lines", [](MachineRapport&) {}, {}, true, {},
         {QStringLiteral("  Ujam [Kontakt] : 2 instruments, 2 banques (Virtual Bassist, Virtual Drummer)")},
         {reglages}},
        {"no journal", [](MachineRapport&) { QFile::remove(MachineRapport::cheminJournal()); }, MachineRapport::infos(), true, {},
         {QStringLiteral("  Ligne d’état 10 : valeur")}, {journal}},
        {"a journal that is not UTF-8", [](MachineRapport& m) { m.journal("[12:00:00] caf\xE9\n"); }, MachineRapport::infos(), true, {},
         {}, {journal}},
        {"no journal given", [](MachineRapport&) {}, MachineRapport::infos(), false, {}, {}, {journal}},
        {"no CFBundleName",
         [](MachineRapport& m) {
             QVariantMap info = MachineRapport::information();
             // A CFBundleName that is a number rather than a string makes both the title line and
             // the file name use tesmora-processus instead.
             info.insert(QStringLiteral("CFBundleName"), 12);
             m.application(info);
         },
         MachineRapport::infos(), true, {}, {QStringLiteral("tesmora-processus — diagnostic pour le support")}, {},
         QStringLiteral("tesmora-processus - diagnostic - 2026-12-16.txt")},
        {"missing versions",
         [](MachineRapport& m) {
             QVariantMap info = MachineRapport::information();
             // With no short version and a CFBundleVersion that is a list rather than a string,
             // both parts of the version line show ?.
             info.remove(QStringLiteral("CFBundleShortVersionString"));
             info.insert(QStringLiteral("CFBundleVersion"), QStringList{QStringLiteral("210")});
             m.application(info);
         },
         MachineRapport::infos(), true, {}, {QStringLiteral("APPLICATION"), QStringLiteral("  Version : ? (?)")}},
        {"vkLang unset", [](MachineRapport&) { Defaults::remove(QStringLiteral("vkLang")); }, MachineRapport::infos(), true, {},
         {QStringLiteral("  Langue de l’appli : en")}},
        {"nothing allowed, two languages, no uname",
         [](MachineRapport& m) {
             // Without accessibility trust the line reads NON in capitals, while the
             // screen-recording line reads non.
             m.accessibilite.confiance = false;
             m.systeme.langues = {QStringLiteral("en"), QStringLiteral("fr")};
             // With nomMachine cleared, the processor line keeps its comma with nothing before it.
             m.systeme.nomMachine.clear();
         },
         MachineRapport::infos(), true, {},
         {QStringLiteral("  Processeur : , 10 cœurs, mémoire 16 Go"), QStringLiteral("  Langues : en, fr"), QString(),
          QStringLiteral("AUTORISATIONS"), QStringLiteral("  Accessibilité : NON"), QStringLiteral("  Enregistrement de l’écran : non")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        MachineRapport m;
        m.remplir();
        c.machine(m);
        // The journal path is passed only when the variant asks for it; otherwise rassembler gets
        // none and the journal heading must be absent.
        Diagnostic::Faits faits = Diagnostic::rassembler(c.infos, c.journal ? std::optional(MachineRapport::cheminJournal()) : std::nullopt);
        // Facts can be edited after gathering, which reaches states such as a first bank without
        // presets.
        if (c.faits)
            c.faits(faits);
        const QStringList lignes = Diagnostic::lignes(faits);
        if (!c.suite.isEmpty()) {
            // Only the run's first line is searched for; the rest must follow it directly, so an
            // empty string in suite asserts a blank line at that spot.
            const qsizetype debut = lignes.indexOf(c.suite.first());
            ASSERT_GE(debut, 0) << c.suite.first().toStdString();
            EXPECT_EQ(lignes.mid(debut, c.suite.size()), c.suite);
        }
        for (const QString& absente : c.absentes)
            EXPECT_FALSE(lignes.contains(absente)) << absente.toStdString();
        if (c.fichier) {
            EXPECT_EQ(Diagnostic::nomFichier(faits.nom, faits.jourUTC), *c.fichier);
        }
        // Never an empty line at the end, nor two in a row.
        EXPECT_FALSE(lignes.last().isEmpty());
        // Checked on every variant, whatever section it emptied or removed.
        for (qsizetype i = 1; i < lignes.size(); ++i)
            EXPECT_FALSE(lignes[i].isEmpty() && lignes[i - 1].isEmpty()) << i;
    }
}

TEST(Diagnostic, LateEveningLocalIsTheNextUtcDay)
{
    // The fixture clock is set to 23:30 at UTC−5: the local date is the 15th and the UTC date the
    // 16th.
    MachineRapport m(QDateTime(QDate(2026, 12, 15), QTime(23, 30, 0), QTimeZone(-5 * 3600)));
    m.remplir();
    const std::optional<QString> chemin = rapport({}, std::nullopt);
    ASSERT_TRUE(chemin);
    EXPECT_EQ(QFileInfo(*chemin).fileName(), QStringLiteral("TesmoraTemplate - diagnostic - 2026-12-16.txt"));
    // The report opens with the title line and then the date line in local time, each ending in
    // LF.
    EXPECT_TRUE(lire(*chemin).startsWith("TesmoraTemplate — diagnostic pour le support\nDate : mardi 15 décembre 2026 23:30:00\n"));
}

TEST(Diagnostic, JournalKeepsTheLast200Pieces)
{
    Diagnostic::Faits f;
    f.journalNom = QStringLiteral("etapes.txt");
    QStringList morceaux;
    // 250 pieces joined without a trailing LF, so the text holds exactly 250 pieces.
    for (int i = 1; i <= 250; ++i)
        morceaux << QStringLiteral("l%1").arg(i);
    f.journalTexte = morceaux.join(u'\n');
    // Only the last 200 stay: 250 − 200 = 50 are dropped, so the first one kept is l51, and each
    // is indented by two spaces.
    const QStringList lignes = Diagnostic::lignes(f);
    const qsizetype titre = lignes.indexOf(QStringLiteral("JOURNAL (200 dernières lignes de etapes.txt)"));
    ASSERT_GE(titre, 0);
    EXPECT_EQ(lignes.size() - titre - 1, 200);
    EXPECT_EQ(lignes[titre + 1], QStringLiteral("  l51"));
    EXPECT_EQ(lignes.last(), QStringLiteral("  l250"));
}

TEST(Diagnostic, ADesktopThatCannotBeMadeWritesNothing)
{
    MachineRapport m;
    // A file where the Desktop folder should be.
    m.home.write(QStringLiteral("home/Desktop"), "pas un dossier");
    // The callback still comes, with no path.
    EXPECT_EQ(rapport({}, std::nullopt), std::nullopt);
    EXPECT_TRUE(m.bureau.journal.isEmpty()) << "nothing shown";
}

TEST(Diagnostic, TwoReportsOfOneUtcDayLeaveOneFile)
{
    MachineRapport m;
    m.remplir();
    const std::optional<QString> premier = rapport({QStringLiteral("premier")}, std::nullopt);
    // Five hours later on the fixture clock; the test expects the same UTC day, so the second
    // report takes the same name.
    m.temps->advance(std::chrono::hours(5));
    const std::optional<QString> second = rapport({QStringLiteral("second")}, std::nullopt);
    ASSERT_TRUE(premier && second);
    EXPECT_EQ(*premier, *second);
    // Hidden files are listed too, so any extra file beside the report would break the count of
    // one.
    EXPECT_EQ(QDir(m.home.home(QStringLiteral("Desktop"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The second report replaced the first rather than appending to it: only the second
    // information line is in the file.
    EXPECT_TRUE(lire(*second).contains("  second"));
    EXPECT_FALSE(lire(*second).contains("  premier"));
}
