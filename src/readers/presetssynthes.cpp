/*
 * Shared ground for the synth players' preset readers. It finds a player's Audio Unit among the
 * installed music devices, turns four-character codes into numbers and sends each player to its
 * reader, then normalises the names that reader returns. It also lists the files of one extension
 * under a folder and decodes XML character references. composant walks the catalog on each call
 * and stops at the first component that correspond accepts, so the catalog's order decides between
 * several candidates. Nothing is kept between calls.
 */
#include "readers/presetssynthes.h"

#include "readers/communsynthes.h"

#include "platform/regex.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QFileInfo>

#include <algorithm>

namespace Synthes {

namespace {

// Each rule works on the lower-cased component name. Serum needs exactly "serum" or "serum "
// followed by more, so a name merely beginning with those letters is not taken. The arturia rule
// leaves out names starting with "pigments" even from that maker, so Pigments is never taken as a
// generic Arturia instrument. A value outside the enumerators falls through to false.
bool correspond(Lecteur lecteur, const tt::AudioComponentInfo& c)
{
    const QString n = tt::text::lower(c.name);
    switch (lecteur) {
    case Lecteur::serum:
        return n == u"serum" || n.startsWith(u"serum ");
    case Lecteur::pigments:
        return n.startsWith(u"pigments");
    case Lecteur::arturia:
        return tt::text::lower(c.manufacturerName).contains(u"arturia") && !n.startsWith(u"pigments");
    case Lecteur::keyscape:
        return n.startsWith(u"keyscape");
    case Lecteur::traveler:
        return n.startsWith(u"traveler");
    case Lecteur::modo:
        return n.startsWith(u"modo bass");
    case Lecteur::decent:
        return n.startsWith(u"decentsampler") || n.startsWith(u"decent sampler");
    case Lecteur::ezkeys:
        return n.startsWith(u"ezkeys");
    case Lecteur::ezdrummer:
        return n.startsWith(u"ezdrummer");
    case Lecteur::engine:
        return n.contains(u"engine player");
    case Lecteur::glass:
        return n.startsWith(u"glass strings");
    }
    return false;
}

} // namespace

std::optional<tt::AudioComponentInfo> composant(Lecteur lecteur)
{
    for (const tt::AudioComponentInfo& c : tt::audioUnitCatalog().components(tt::audiounit::MusicDevice))
        if (correspond(lecteur, c))
            return c;
    return std::nullopt;
}

QList<tt::AudioComponentInfo> composantsArturia()
{
    QList<tt::AudioComponentInfo> liste;
    for (const tt::AudioComponentInfo& c : tt::audioUnitCatalog().components(tt::audiounit::MusicDevice))
        if (tt::text::lower(c.manufacturerName).contains(u"arturia"))
            liste.append(c);
    return liste;
}

// The first character goes in the top byte. The result is 0 for any length other than 4, and for
// any text that changes in the Latin-1 round trip, since toLatin1 cannot keep a character above
// U+00FF.
quint32 code4(const QString& code)
{
    const QByteArray b = code.toLatin1();
    if (code.size() != 4 || QString::fromLatin1(b) != code)
        return 0;
    return (quint32(quint8(b[0])) << 24) | (quint32(quint8(b[1])) << 16) | (quint32(quint8(b[2])) << 8)
        | quint32(quint8(b[3]));
}

namespace {

QList<Preset> lire(Lecteur lecteur)
{
    switch (lecteur) {
    case Lecteur::serum:
        return serum();
    case Lecteur::pigments:
        return pigments();
    case Lecteur::arturia:
        return arturia();
    case Lecteur::keyscape:
        return keyscape();
    case Lecteur::traveler:
        return traveler();
    case Lecteur::modo:
        return modo();
    case Lecteur::decent:
        return decent();
    case Lecteur::ezkeys:
        return ezkeys();
    case Lecteur::ezdrummer:
        return ezdrummer();
    case Lecteur::engine:
        return engine();
    case Lecteur::glass:
        return glass();
    }
    return {};
}

} // namespace

QList<Preset> presets(Lecteur lecteur)
{
    // Names leave in canonical composition, whatever form the disk gave them;
    // paths and library texts stay as they are, to find the files again.
    QList<Preset> liste = lire(lecteur);
    for (Preset& p : liste) {
        p.nom = tt::text::nfc(p.nom);
        p.categorie = tt::text::nfc(p.categorie);
        if (p.dossier)
            p.dossier = tt::text::nfc(*p.dossier);
    }
    return liste;
}

// When nothing is at the path, the result is an empty list and no walk takes place. Only the
// suffix after the last dot is compared, in lower case, so `ext` must itself be lower case to
// match anything. The code-point sort gives an order that does not depend on the locale.
QStringList fichiers(const QString& dossier, const QString& ext)
{
    if (!QFileInfo::exists(dossier))
        return {};
    QStringList trouves;
    interne::parcourir(interne::resolu(dossier), {}, [&](const QFileInfo& entree, int) {
        if (tt::text::lower(entree.suffix()) == ext)
            trouves.append(entree.filePath());
    });
    std::sort(trouves.begin(), trouves.end(),
              [](const QString& a, const QString& b) { return tt::text::compareCodePoints(a, b) < 0; });
    return trouves;
}

// The other named references are decoded before "&amp;", which comes last, so "&amp;lt;" becomes
// "&lt;" and not "<". Numeric matches are gathered first and then replaced from last to first. A
// replacement can change the length, since a code point above U+FFFF takes two UTF-16 units, and
// this order keeps the offsets of the earlier matches valid.
QString deHTML(const QString& texte)
{
    QString s = texte;
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));

    static const QRegularExpression numerique = tt::Regex::make(QStringLiteral("&#(\\d+);"));
    QList<QRegularExpressionMatch> trouves;
    QRegularExpressionMatchIterator it = numerique.globalMatch(s);
    while (it.hasNext())
        trouves.append(it.next());
    for (auto m = trouves.crbegin(); m != trouves.crend(); ++m) {
        bool ok = false;
        const qulonglong n = m->captured(1).toULongLong(&ok);
        // A reference that does not parse, lies beyond U+10FFFF or falls in the surrogate range is
        // left as written. Example: "&#65;" becomes "A", while "&#55296;" (0xD800) stays as it is.
        if (!ok || n > 0xFFFFFFFFull || n >= 0x110000 || (n >= 0xD800 && n <= 0xDFFF))
            continue;
        const char32_t cp = char32_t(n);
        s.replace(m->capturedStart(), m->capturedLength(), QString::fromUcs4(&cp, 1));
    }

    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

QString home()
{
    return tt::homePath();
}

} // namespace Synthes
