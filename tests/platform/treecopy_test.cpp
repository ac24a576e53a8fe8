// The one copy of files and packages: whole or nothing under the destination's
// name, links inside kept as their own text, an existing destination never
// touched. On real folders of a temporary home.

#include "platform/treecopy.h"

#include "platform/roots.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace tt;

namespace {

// A marker instead of empty bytes, so a missing file never equals an expected empty content.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Reads the text stored in the link without following it; the error_code overload does not throw,
// and a path that is not a link gives an empty string.
QString texteLien(const QString& chemin)
{
    std::error_code e;
    return QString::fromStdString(std::filesystem::read_symlink(QFile::encodeName(chemin).toStdString(), e).string());
}

// Everything in a folder, hidden entries included, by relative path.
QStringList contenu(const QString& dossier)
{
    QStringList out;
    const QDir racine(dossier);
    std::error_code e;
    // The iterator lists hidden entries and, by default, does not descend through links to
    // folders, so a link to a folder appears once as its own entry and the listing cannot loop.
    for (auto it = std::filesystem::recursive_directory_iterator(QFile::encodeName(dossier).toStdString(), e);
         it != std::filesystem::recursive_directory_iterator(); it.increment(e))
        out << racine.relativeFilePath(QString::fromStdString(it->path().string()));
    // Sorted so the comparison does not depend on directory listing order.
    out.sort();
    return out;
}

} // namespace

TEST(CopyTree, CopiesAPackageWholeWithItsLinksAsTheirOwnText)
{
    test::TempHome home;
    const QString source = home.home(QStringLiteral("Projets/My Song.logicx"));
    home.write(joinPath(source, QStringLiteral("Alternatives/000/ProjectData")), "data");
    home.write(joinPath(source, QStringLiteral("Resources/.cache")), "hidden");
    // An empty folder has no file to create it; comparing listings then shows that empty folders
    // are copied too.
    QDir().mkpath(joinPath(source, QStringLiteral("Media/Vide")));
    const QString dehors = home.write(home.home(QStringLiteral("ailleurs.txt")), "outside");
    struct Lien {
        QString ou;    // inside the package
        QString texte; // what it says
    };
    // A sibling link, one that climbs out of its folder, an absolute link outside the package and
    // a dangling one.
    const QList<Lien> liens = {
        {QStringLiteral("Alternatives/000/Donnees"), QStringLiteral("ProjectData")},
        {QStringLiteral("Alternatives/000/Ressources"), QStringLiteral("../../Resources")},
        {QStringLiteral("Absolu.txt"), dehors},
        {QStringLiteral("Casse"), QStringLiteral("nulle/part")},
    };
    for (const Lien& l : liens)
        ASSERT_TRUE(QFile::link(l.texte, joinPath(source, l.ou))) << l.ou.toStdString();

    const QString copie = home.home(QStringLiteral("Projets/My Song copie.logicx"));
    const FileResult r = copyTree(source, copie);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    // Listings compare names only; contents and link texts are checked below.
    EXPECT_EQ(contenu(copie), contenu(source));
    EXPECT_EQ(lire(joinPath(copie, QStringLiteral("Alternatives/000/ProjectData"))), "data");
    EXPECT_EQ(lire(joinPath(copie, QStringLiteral("Resources/.cache"))), "hidden");
    for (const Lien& l : liens) {
        SCOPED_TRACE(l.ou.toStdString());
        EXPECT_TRUE(QFileInfo(joinPath(copie, l.ou)).isSymLink());
        // The text is kept as is: the absolute link still points outside the copy.
        EXPECT_EQ(texteLien(joinPath(copie, l.ou)), l.texte);
    }
    // A write through the copy's relative link stays inside the copy.
    QFile f(joinPath(copie, QStringLiteral("Alternatives/000/Donnees")));
    // "Donnees" is relative, so in the copy it resolves to the copy's own ProjectData.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("changed");
    f.close();
    // The source's file is untouched.
    EXPECT_EQ(lire(joinPath(source, QStringLiteral("Alternatives/000/ProjectData"))), "data");
    EXPECT_EQ(lire(joinPath(copie, QStringLiteral("Alternatives/000/ProjectData"))), "changed");
    // No temporary is left beside it.
    EXPECT_EQ(QDir(home.home(QStringLiteral("Projets"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("My Song copie.logicx"), QStringLiteral("My Song.logicx")}));

    // A file alone, and a package named through a link (its target is copied).
    const QString fichier = home.write(home.home(QStringLiteral("a.txt")), "file");
    // A plain file is copied as a file.
    ASSERT_TRUE(copyTree(fichier, home.home(QStringLiteral("b.txt"))).ok());
    EXPECT_EQ(lire(home.home(QStringLiteral("b.txt"))), "file");
    ASSERT_TRUE(QFile::link(source, home.home(QStringLiteral("Raccourci.logicx"))));
    // The destination takes the target's content and is a real folder, not another link.
    ASSERT_TRUE(copyTree(home.home(QStringLiteral("Raccourci.logicx")), home.home(QStringLiteral("Par lien.logicx"))).ok());
    EXPECT_FALSE(QFileInfo(home.home(QStringLiteral("Par lien.logicx"))).isSymLink());
    EXPECT_EQ(contenu(home.home(QStringLiteral("Par lien.logicx"))), contenu(source));
}

TEST(CopyTree, RefusesWithoutTouchingAnythingItDidNotMake)
{
    test::TempHome home;
    const QString source = home.home(QStringLiteral("S.logicx"));
    home.write(joinPath(source, QStringLiteral("Alternatives/000/ProjectData")), "data");
    const QString dossier = home.write(home.home(QStringLiteral("out/Projet.logicx/Alternatives/000/ProjectData")), "mine");
    const QString fichier = home.write(home.home(QStringLiteral("out/Fichier.logicx")), "file");
    // A dangling link counts as an existing destination even though what it names is absent.
    ASSERT_TRUE(QFile::link(QStringLiteral("nulle/part"), home.home(QStringLiteral("out/Casse.logicx"))));
    struct Case {
        const char* what;
        QString source;
        QString destination;
        FileResult::Code code;
    };
    const Case cases[] = {
        {"a package there", source, home.home(QStringLiteral("out/Projet.logicx")), FileResult::Code::AlreadyExists},
        {"a file there", source, fichier, FileResult::Code::AlreadyExists},
        {"a dangling link there", source, home.home(QStringLiteral("out/Casse.logicx")), FileResult::Code::AlreadyExists},
        {"no source", home.home(QStringLiteral("absent.logicx")), home.home(QStringLiteral("out/N.logicx")), FileResult::Code::NotFound},
        {"no folder to copy into", source, home.home(QStringLiteral("absent/P.logicx")), FileResult::Code::CannotWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Snapshot of the whole home, so a refusal that made any folder or temporary shows as a
        // difference.
        const QStringList avant = contenu(home.home());
        const FileResult r = copyTree(c.source, c.destination);
        EXPECT_EQ(r.code(), c.code);
        // Each refusal carries a text for the user.
        EXPECT_FALSE(r.text().isEmpty());
        // Nothing was created, not even missing parent folders.
        EXPECT_EQ(contenu(home.home()), avant);
    }
    EXPECT_EQ(lire(dossier), "mine");
    EXPECT_EQ(lire(fichier), "file");
    EXPECT_EQ(texteLien(home.home(QStringLiteral("out/Casse.logicx"))), QStringLiteral("nulle/part"));
}

TEST(CopyTree, ACopyThatFailsPartWayLeavesNoFolderUnderTheNameAndNoTemporary)
{
    test::TempHome home;
    const QString source = home.home(QStringLiteral("Projets/S.logicx"));
    home.write(joinPath(source, QStringLiteral("Alternatives/000/ProjectData")), "data");
    home.write(joinPath(source, QStringLiteral("Resources/a.txt")), "a");
    // A pipe inside the package: reading it would never end, so the copy fails
    // after the entries listed before it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(joinPath(source, QStringLiteral("Resources/b.fifo"))).constData(), 0644), 0);

    const FileResult r = copyTree(source, home.home(QStringLiteral("Projets/Copie.logicx")));
    // A fault while reading the source is reported as CannotWrite.
    EXPECT_EQ(r.code(), FileResult::Code::CannotWrite);
    // The detail names the entry that stopped the copy.
    EXPECT_TRUE(r.detail().contains(QStringLiteral("b.fifo"))) << r.detail().toStdString();
    // Hidden and System make the listing include dot-names and special files, so a leftover
    // temporary of any kind would appear.
    EXPECT_EQ(QDir(home.home(QStringLiteral("Projets"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("S.logicx")});
}
