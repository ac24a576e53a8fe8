// Keyscape keeps its presets inside its library database: a text index of folders
// and files at the head of the file, then the entries' bytes.

#include "readers/communsynthes.h"
#include "readers/presetssynthes.h"

#include "platform/regex.h"
#include "platform/roots.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace Synthes {

namespace {

const QString kNomBase = QStringLiteral("Keyscape Library.db");
// Only the first 4 MiB are read to look for the index. An index whose closing tag lies beyond that
// gives no presets.
constexpr qint64 kTeteMax = 4 * 1024 * 1024;

} // namespace

std::optional<QString> baseKeyscape()
{
    // The candidate roots are the system and user Application Support folders, then every entry of
    // the volumes folder, sorted by name.
    QStringList racines{
        tt::libraryPath(QStringLiteral("Application Support/Spectrasonics")),
        tt::joinPath(home(), QStringLiteral("Library/Application Support/Spectrasonics")),
    };
    const QDir volumes(tt::volumesPath());
    if (volumes.isReadable())
        for (const QString& nom : volumes.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                    QDir::Name))
            racines.append(volumes.filePath(nom));

    std::optional<QString> meilleure;
    std::optional<QDateTime> dateMeilleure;
    // The most recently modified database wins. One with an invalid date is taken only while
    // nothing has been found yet, and any dated one later replaces it.
    for (const QString& racine : std::as_const(racines)) {
        if (!QFileInfo::exists(racine))
            continue;
        interne::parcourir(interne::resolu(racine), {.profondeurMax = 4, .entrerPaquets = false},
                           [&](const QFileInfo& entree, int) {
                               if (entree.fileName() != kNomBase)
                                   return;
                               const QDateTime date = entree.lastModified();
                               const std::optional<QDateTime> d = date.isValid() ? std::optional(date) : std::nullopt;
                               if (!meilleure || (d && (!dateMeilleure || *d > *dateMeilleure))) {
                                   meilleure = entree.filePath();
                                   dateMeilleure = d;
                               }
                           });
    }
    return meilleure;
}

QList<Preset> keyscape()
{
    const std::optional<QString> base = baseKeyscape();
    if (!base)
        return {};
    QFile f(*base);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray tete = f.read(kTeteMax);
    static const QByteArray ouvrant = QByteArrayLiteral("<FileSystem>");
    static const QByteArray fermant = QByteArrayLiteral("</FileSystem>");
    const qsizetype fin = tete.indexOf(fermant);
    if (!tete.startsWith(ouvrant) || fin < 0)
        return {};
    // e is the byte length of the index up to and including the closing tag. Entry offsets count
    // from one byte past it.
    const qint64 e = fin + fermant.size();
    const qint64 taille = f.size();
    const QString index = QString::fromUtf8(tete.left(e));

    // The index is read as a flat run of tokens: an opening DIR pushes its decoded name, a closing
    // DIR pops one, and a self-closing FILE carries the entry's offset and size.
    static const QRegularExpression motif = tt::Regex::make(
        QStringLiteral("<DIR name=\"([^\"]*)\">|</DIR>|<FILE name=\"([^\"]*)\" offset=\"(\\d+)\" size=\"(\\d+)\"/>"));
    QStringList dossiers;
    QList<Preset> liste;
    QRegularExpressionMatchIterator it = motif.globalMatch(index);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart(1) >= 0) {
            dossiers.append(deHTML(m.captured(1)));
            continue;
        }
        // Neither a directory nor a file name was captured, so this is a closing DIR. A closing
        // DIR on an empty stack is ignored.
        if (m.capturedStart(2) < 0) {
            if (!dossiers.isEmpty())
                dossiers.removeLast();
            continue;
        }
        const QString nom = m.captured(2);
        if (!nom.endsWith(QStringLiteral(".prt_key")))
            continue;
        bool okOffset = false;
        bool okTaille = false;
        const quint64 offset = m.captured(3).toULongLong(&okOffset);
        const qint64 octets = m.captured(4).toLongLong(&okTaille);
        if (!okOffset || !okTaille || octets < 0)
            continue;
        // An entry that starts outside the file, or where the file cannot be
        // reached, is skipped: its bytes would be another entry's.
        if (offset > quint64(taille) || qint64(offset) + e + 1 > taille || !f.seek(qint64(offset) + e + 1))
            continue;
        // The read is capped at what remains after the seek, so an entry whose size runs past the
        // end of the file gives a shorter block.
        const QByteArray bloc = f.read(qMin(octets, taille - f.pos()));
        const QString decode = deHTML(nom);
        // The name loses its 8-character ".prt_key" suffix. The category is the second folder on
        // the stack when there is one, otherwise "Keyscape".
        Preset p{decode.left(qMax(qsizetype(0), decode.size() - 8)), dossiers.size() >= 2 ? dossiers.at(1) : QStringLiteral("Keyscape"),
                 QStringLiteral("piano")};
        p.bloc = bloc;
        liste.append(p);
    }
    return liste;
}

} // namespace Synthes
