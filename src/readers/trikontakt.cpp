/*
 * Sorts Kontakt instruments into classes from the bytes of their programs, keeping a JSON cache
 * beside the disk cache so that unchanged files are not read again. A program with no readable
 * UTF-16 text is protege. One that has a type-40 record at offset 188 with the marker byte is
 * ouvert, and anything else with text is ancien. classe maps read errors onto these classes. tri
 * runs classe over the "Kontakt" instruments and reuses a cached class only when the stored
 * modification time equals the current one.
 */
#include "readers/trikontakt.h"

#include "readers/conteneurkontakt.h"
#include "readers/kontakterreur.h"

#include "disks/disques.h"

#include "platform/jsonfile.h"
#include "platform/roots.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

#include <sys/stat.h>

namespace KontaktRapide {

namespace {

// The text scan looks no further than this into a program.
constexpr qint64 kLimiteTexte = 400000;
// Consecutive UTF-16 characters of printable ASCII that make a readable text.
constexpr int kTexteMin = 6;
constexpr qint64 kProgressionPas = 50;

constexpr qint64 kDebutRecord = 188;
constexpr quint16 kRecord28 = 40;
constexpr uchar kMarque = 0xB5;

// Looks for kTexteMin printable ASCII characters in a row, each a byte 32–126 followed by a zero
// byte. After a hit the scan steps two bytes, and after a miss only one, so text at an odd offset
// is found too. Capping the limit at size − 1 keeps i + 1 inside the view.
bool texteLisible(QByteArrayView p)
{
    const qint64 limite = std::min<qint64>(kLimiteTexte, p.size() - 1);
    int suite = 0;
    qint64 i = 0;
    while (i < limite) {
        const uchar c = uchar(p[i]);
        if (c >= 32 && c <= 126 && p[i + 1] == 0) {
            if (++suite == kTexteMin)
                return true;
            i += 2;
        } else {
            suite = 0;
            i += 1;
        }
    }
    return false;
}

// The bytes are read little-endian, and callers make sure the bytes read lie within the view.
quint16 lu16(QByteArrayView p, qint64 i)
{
    return quint16(uchar(p[i])) | quint16(uchar(p[i + 1])) << 8;
}

quint32 lu32(QByteArrayView p, qint64 i)
{
    return quint32(lu16(p, i)) | quint32(lu16(p, i + 2)) << 16;
}

// A cached class that may be used for a file modified at `date`.
std::optional<Classe> enCache(const QJsonValue& valeur, double date)
{
    if (!valeur.isArray())
        return std::nullopt;
    const QJsonArray a = valeur.toArray();
    if (a.size() != 2 || !a.at(0).isDouble() || !a.at(1).isDouble() || a.at(0).toDouble() != date)
        return std::nullopt;
    const double brut = a.at(1).toDouble();
    if (!std::isfinite(brut) || brut != std::trunc(brut) || std::fabs(brut) > 1e9)
        return std::nullopt;
    return classeDepuis(qint64(brut));
}

} // namespace

std::optional<Classe> classeDepuis(qint64 brut)
{
    switch (brut) {
    case 0:
        return Classe::protege;
    case 1:
        return Classe::ouvert;
    case 2:
        return Classe::ancien;
    default:
        return std::nullopt;
    }
}

// The 197-byte minimum lets the type at 188, the length at 190 and byte 195 be read. Example: a
// 1000-byte program with type 40, length 500 and 0xB5 at 195 is ouvert, because 1000 ≥ 694. With
// length 900 it is ancien.
Classe classeProgramme(QByteArrayView p)
{
    if (p.size() < 2 || !texteLisible(p))
        return Classe::protege;
    if (p.size() >= 197 && lu16(p, kDebutRecord) == kRecord28) {
        const qint64 longueur = lu32(p, kDebutRecord + 2);
        if (longueur >= 3 && p.size() >= longueur + 194 && uchar(p[195]) == kMarque)
            return Classe::ouvert;
    }
    return Classe::ancien;
}

// An Erreur whose motif is ancienFormat counts as ancien. Any other Erreur, and an allocation
// failure, count as protege.
Classe classe(const QString& chemin)
{
    try {
        return classeProgramme(programmeFichier(chemin));
    } catch (const Erreur& e) {
        return e.motif() == Erreur::Motif::ancienFormat ? Classe::ancien : Classe::protege;
    } catch (const std::bad_alloc&) {
        return Classe::protege;
    }
}

bool ouvert(const QString& chemin)
{
    return classe(chemin) == Classe::ouvert;
}

// The time is seconds plus a nanosecond fraction, compared later with the date held in the cache.
// It is 0 when stat fails.
double dateModification(const QString& chemin)
{
    struct stat s {};
    if (::stat(QFile::encodeName(chemin).constData(), &s) != 0)
        return 0;
    return double(s.st_mtim.tv_sec) + double(s.st_mtim.tv_nsec) / 1e9;
}

QString fichierTri()
{
    return tt::joinPath(QFileInfo(Disques::fichierCache()).absolutePath(), QStringLiteral("kontakt-tri.json"));
}

// Progress is posted before every 50th instrument (0, 50, 100…) and again at the end. Protege
// files go into neither set. The cache keeps entries for paths no longer listed, and it is
// rewritten even when nothing changed.
Tri tri(const QList<InstrumentDisque>& instruments, const Progression& progression)
{
    const auto progres = [&](qint64 fait, qint64 total) {
        if (progression)
            progression(fait, total);
    };
    QJsonObject cache = tt::JsonFile::readObject(fichierTri());

    QList<const InstrumentDisque*> kontakt;
    for (const InstrumentDisque& i : instruments)
        if (i.lecteur == u"Kontakt")
            kontakt.append(&i);

    Tri resultat;
    const qint64 n = kontakt.size();
    for (qint64 k = 0; k < n; ++k) {
        if (k % kProgressionPas == 0)
            progres(k, n);
        const QString& chemin = kontakt.at(k)->chemin;
        const double date = dateModification(chemin);
        std::optional<Classe> c = enCache(cache.value(chemin), date);
        if (!c) {
            c = classe(chemin);
            cache.insert(chemin, QJsonArray{date, int(*c)});
        }
        if (*c == Classe::ouvert)
            resultat.ouverts.insert(chemin);
        else if (*c == Classe::ancien)
            resultat.anciens.insert(chemin);
    }
    tt::JsonFile::write(fichierTri(), cache, tt::JsonFile::Style::Compact);
    progres(n, n);
    return resultat;
}

} // namespace KontaktRapide
