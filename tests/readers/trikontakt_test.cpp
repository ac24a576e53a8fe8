/*
 * Tests the sorting of instruments into open and old ones. classeProgramme classes a program's
 * bytes, classe classes a file on disk, and tri runs over a list, reading only the entries made by
 * kontakt(). tri keeps each file's [modification time, class] in a compact JSON cache and reports
 * progress. The cache tests set exact times with dater, then change contents while restoring the
 * times, to show that a file is read again only when its entry is missing, malformed or out of
 * date.
 */
#include "readers/trikontakt.h"

#include "support/kontaktfixtures.h"
#include "support/kontaktgabarit.h"
#include "support/temphome.h"

#include "platform/jsonfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>

using namespace KontaktRapide;
namespace kx = tt::test::kontakt;

namespace {

// UTF-16LE of a text.
QByteArray utf16(const char* texte)
{
    // ASCII only: each byte is followed by a zero byte.
    QByteArray o;
    for (const char* c = texte; *c; ++c)
        o += QByteArray(1, *c) + QByteArray(1, '\0');
    return o;
}

// A program whose first record is record 40 with `contenu`, UTF-16 text after it.
QByteArray programme40(const QByteArray& contenu, const QByteArray& apres = utf16("Violins"))
{
    // 188 filler bytes, then 40 as a two-byte field at 188 and the content's length as a four-byte
    // field at 190. The text put after the content lets the classifier fall back to ancien
    // whenever record 40 is not taken as open.
    QByteArray p(188, '\x01');
    kx::poser(p, 188, 40, 2);
    kx::poser(p, 190, quint64(contenu.size()), 4);
    return p + contenu + apres;
}

// Sets a file's modification time to the second and nanosecond.
void dater(const QString& chemin, qint64 secondes, long nanos)
{
    // Both access and modification times are set, down to the nanosecond, because the cache
    // compares times exactly.
    const timespec t[2] = {{secondes, nanos}, {secondes, nanos}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(chemin).constData(), t, 0), 0);
}

InstrumentDisque de(const QString& lecteur, const QString& chemin)
{
    return InstrumentDisque{chemin, lecteur, QStringLiteral("Vendor"), QStringLiteral("Bank"), QStringLiteral("x"), {}, false};
}

InstrumentDisque kontakt(const QString& chemin)
{
    return de(QStringLiteral("Kontakt"), chemin);
}

} // namespace

TEST(TriKontakt, ClassesOfPrograms)
{
    // A UTF-16 run starting at byte 399,980 is found, but one starting at 400,001 is not.
    QByteArray texteLoin(400001, '\x01');
    texteLoin += utf16("Violins Sustain");
    QByteArray texteJuste(399980, '\x01');
    texteJuste += utf16("Violins Sustain");
    // Five characters then a byte that is no text: the run starts again.
    const QByteArray cinqEtUn = utf16("Viola") + QByteArray("\x01", 1) + utf16("Celli");
    // A run needs six characters. Viola and Celli, split by a non-text byte, stay at five each;
    // Cellos makes six.
    const QByteArray cinqEtSix = utf16("Viola") + QByteArray("\x01", 1) + utf16("Cellos");

    struct Cas {
        const char* nom;
        QByteArray programme;
        Classe classe;
    };
    // Open needs record 40 first, lying within the program, at least three bytes long and marked
    // 0xB5 as its second byte. Any miss falls back to the text search.
    const QList<Cas> cas = {
        {"empty", {}, Classe::protege},
        {"one byte", "A", Classe::protege},
        {"no text", QByteArray(1000, '\x80'), Classe::protege},
        {"ASCII, not UTF-16", QByteArray(1000, 'a'), Classe::protege},
        {"text only from 400,001", texteLoin, Classe::protege},
        {"text just before the limit", texteJuste, Classe::ancien},
        {"five and five", QByteArray(300, '\x80') + cinqEtUn, Classe::protege},
        {"five, then six", QByteArray(300, '\x80') + cinqEtSix, Classe::ancien},
        {"six characters ending on the last byte", QByteArray(300, '\x80') + utf16("Violas"), Classe::ancien},
        {"open", programme40(QByteArray::fromHex("01b502")), Classe::ouvert},
        {"open, text inside record 40", programme40(QByteArray::fromHex("01b5") + utf16("Violins"), {}), Classe::ouvert},
        {"record 40 of 2 bytes", programme40(QByteArray::fromHex("01b5")), Classe::ancien},
        {"no 0xB5 mark", programme40(QByteArray::fromHex("01b402")), Classe::ancien},
        {"first record is not 40", [] { QByteArray p = programme40(QByteArray::fromHex("01b502")); p[188] = 41; return p; }(),
         Classe::ancien},
        {"record 40 longer than the program",
         [] { QByteArray p = programme40(QByteArray::fromHex("01b502")); kx::poser(p, 190, 100000, 4); return p; }(),
         Classe::ancien},
        {"196 bytes with text", utf16("Violins") + QByteArray(196 - 14, '\x01'), Classe::ancien},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(classeProgramme(c.programme), c.classe) << c.nom;

    // These are the class numbers stored in the cache: 0 protege, 1 ouvert, 2 ancien, and any
    // other gives nullopt.
    EXPECT_EQ(classeDepuis(0), Classe::protege);
    EXPECT_EQ(classeDepuis(1), Classe::ouvert);
    EXPECT_EQ(classeDepuis(2), Classe::ancien);
    EXPECT_EQ(classeDepuis(3), std::nullopt);
    EXPECT_EQ(classeDepuis(-1), std::nullopt);
}

TEST(TriKontakt, ClassesOfFiles)
{
    tt::test::TempHome home;
    const QString ouvertNki = home.write(home.home(QStringLiteral("Lib/Open.nki")),
                                         kx::instrumentAvecProgramme(kx::Programme{}.octets()));
    const QString protegeNki = home.write(home.home(QStringLiteral("Lib/Locked.nki")),
                                          kx::instrumentAvecProgramme(QByteArray(5000, '\x9c')));
    const QString ancienNki = home.write(home.home(QStringLiteral("Lib/Old.nki")),
                                         QByteArray::fromHex("12 90 a8 7f") + QByteArray(100, '\0'));
    const QString ancienProgramme = home.write(home.home(QStringLiteral("Lib/Older program.nki")),
                                               kx::instrumentAvecProgramme(QByteArray(200, '\x01') + utf16("Violins")));
    const QString casse = home.write(home.home(QStringLiteral("Lib/Broken.nki")), QByteArray(300, 'x'));

    EXPECT_EQ(classe(ouvertNki), Classe::ouvert);
    EXPECT_TRUE(ouvert(ouvertNki));
    EXPECT_EQ(classe(protegeNki), Classe::protege);
    EXPECT_EQ(classe(ancienNki), Classe::ancien);
    EXPECT_EQ(classe(ancienProgramme), Classe::ancien);
    // Plain bytes and a missing file both count as protected.
    EXPECT_EQ(classe(casse), Classe::protege);
    EXPECT_EQ(classe(home.home(QStringLiteral("Lib/Missing.nki"))), Classe::protege);
    EXPECT_FALSE(ouvert(ancienNki));
}

TEST(TriKontakt, SortsWithTheCache)
{
    tt::test::TempHome home;
    const QString a = home.write(home.home(QStringLiteral("Lib/A.nki")), kx::instrumentAvecProgramme(kx::Programme{}.octets()));
    const QString b = home.write(home.home(QStringLiteral("Lib/B.nki")), QByteArray::fromHex("5e e5 6e b3"));
    const QString c = home.write(home.home(QStringLiteral("Lib/C.nki")), kx::instrumentAvecProgramme(QByteArray(900, '\x9c')));
    const QString sine = QStringLiteral("sine:1234");
    dater(a, 1700000000, 123456789);
    dater(b, 1700000001, 0);
    dater(c, 1700000002, 500000000);
    const QList<InstrumentDisque> liste = {
        kontakt(a), kontakt(b), kontakt(c),
        de(QStringLiteral("SINE"), sine),
        de(QStringLiteral("Spitfire"), home.home(QStringLiteral("Lib/Spit.nki"))),
    };

    // GIVEN no cache: every Kontakt file is read and the cache written, compactly.
    EXPECT_EQ(tri(liste), (Tri{{a}, {b}}));
    // Tri lists the open files, then the old ones. c, being protected, is in neither, and the SINE
    // and Spitfire entries are neither read nor cached.
    QFile f(fichierTri());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texte = f.readAll();
    EXPECT_FALSE(texte.contains('\n'));
    const QJsonObject cache = tt::JsonFile::readObject(fichierTri());
    EXPECT_EQ(cache.keys(), (QStringList{a, b, c}));
    EXPECT_EQ(cache.value(a).toArray(), (QJsonArray{dateModification(a), 1}));
    // b and c show the stored time as seconds plus the fraction set by dater, e.g. 1700000002.5.
    EXPECT_EQ(cache.value(b).toArray(), (QJsonArray{1700000001.0, 2}));
    EXPECT_EQ(cache.value(c).toArray(), (QJsonArray{1700000002.5, 0}));
    EXPECT_DOUBLE_EQ(dateModification(a), 1700000000.123456789);

    // WHEN the files change but keep their times, the cache answers without reading them.
    home.write(a, QByteArray("not an instrument"));
    home.write(c, kx::instrumentAvecProgramme(kx::Programme{}.octets()));
    dater(a, 1700000000, 123456789);
    dater(c, 1700000002, 500000000);
    EXPECT_EQ(tri(liste), (Tri{{a}, {b}}));

    // A time that differs by a millisecond is read again and the entry rewritten.
    dater(c, 1700000002, 501000000);
    EXPECT_EQ(tri(liste), (Tri{{a, c}, {b}}));
    // The entry is rewritten with c's new time and class 1.
    EXPECT_EQ(tt::JsonFile::readObject(fichierTri()).value(c).toArray(), (QJsonArray{dateModification(c), 1}));

    // Entries that are not [exact time, class] are classified again; entries of
    // paths no longer listed stay.
    QJsonObject fausse{{QStringLiteral("/gone.nki"), QJsonArray{1.0, 1}}};
    struct Cas {
        const char* nom;
        QJsonValue valeur;
    };
    const double da = dateModification(a);
    // Each bad entry makes a be read again, and so does a time off by one microsecond, since times
    // must match exactly. a now holds no instrument, so its entry becomes [da, 0].
    const QList<Cas> cas = {
        {"class 7", QJsonArray{da, 7}},
        {"class 1.5", QJsonArray{da, 1.5}},
        {"three numbers", QJsonArray{da, 0, 0}},
        {"text", QJsonArray{da, QStringLiteral("0")}},
        {"not an array", 0},
        {"time a microsecond off", QJsonArray{da + 1e-6, 0}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        fausse.insert(a, k.valeur);
        ASSERT_TRUE(tt::JsonFile::write(fichierTri(), fausse, tt::JsonFile::Style::Compact));
        EXPECT_EQ(tri({kontakt(a)}), Tri{}); // "not an instrument": protected
        const QJsonObject apres = tt::JsonFile::readObject(fichierTri());
        EXPECT_EQ(apres.value(a).toArray(), (QJsonArray{da, 0}));
        EXPECT_EQ(apres.value(QStringLiteral("/gone.nki")).toArray(), (QJsonArray{1.0, 1}));
    }

    // A cached protected class keeps an open instrument out of both sets.
    home.write(a, kx::instrumentAvecProgramme(kx::Programme{}.octets()));
    dater(a, 1700000000, 123456789);
    EXPECT_EQ(tri({kontakt(a)}), Tri{});
    // An unreadable cache counts as empty and is written anew.
    home.write(fichierTri(), "{not json");
    EXPECT_EQ(tri({kontakt(a)}), (Tri{{a}, {}}));
    // The lost text took the /gone.nki entry with it, so only a remains.
    EXPECT_EQ(tt::JsonFile::readObject(fichierTri()).keys(), QStringList{a});
}

TEST(TriKontakt, ProgressEveryFiftyAndAtTheEnd)
{
    tt::test::TempHome home;
    QList<InstrumentDisque> liste;
    for (int i = 0; i < 120; ++i) {
        liste.append(kontakt(home.home(QStringLiteral("Missing/%1.nki").arg(i))));
        liste.append(de(QStringLiteral("SINE"), QStringLiteral("sine:%1").arg(i)));
    }
    QList<std::pair<qint64, qint64>> appels;
    EXPECT_EQ(tri(liste, [&](qint64 fait, qint64 total) { appels.append({fait, total}); }), Tri{});
    // The total counts only the 120 kontakt() entries. The callback fires before the first file,
    // after every fiftieth, and once at the end.
    EXPECT_EQ(appels, (QList<std::pair<qint64, qint64>>{{0, 120}, {50, 120}, {100, 120}, {120, 120}}));
    // Missing files are protected, at time 0.
    EXPECT_EQ(tt::JsonFile::readObject(fichierTri()).value(liste.first().chemin).toArray(), (QJsonArray{0, 0}));

    appels.clear();
    EXPECT_EQ(tri({}, [&](qint64 fait, qint64 total) { appels.append({fait, total}); }), Tri{});
    // An empty list still reports once, as (0, 0).
    EXPECT_EQ(appels, (QList<std::pair<qint64, qint64>>{{0, 0}}));
}

TEST(TriKontakt, UnwritableCacheIsNotSaved)
{
    tt::test::TempHome home;
    // A file where the cache's folder should be.
    home.write(home.home(QStringLiteral("Library/Application Support/TesmoraTemplate")), "file");
    const QString a = home.write(home.home(QStringLiteral("Lib/A.nki")), kx::instrumentAvecProgramme(kx::Programme{}.octets()));
    // The sort still returns its result when the cache cannot be saved.
    EXPECT_EQ(tri({kontakt(a)}), (Tri{{a}, {}}));
    EXPECT_FALSE(QFile::exists(fichierTri()));
}
