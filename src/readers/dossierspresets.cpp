// The players whose presets are files of their own in known folders: Serum,
// MODO BASS 2 and Glass Strings.

#include "readers/communsynthes.h"
#include "readers/presetssynthes.h"

#include "platform/roots.h"
#include "platform/text.h"

#include <QSet>

namespace Synthes {

// Maps a Serum folder name, lowercased, to a family key: "Bass (Hard)" gives synth_basse, while a
// folder not listed falls back in serum() to synth_pad.
const QHash<QString, QString>& catsSerum()
{
    // Built once on first call and shared by every later call.
    static const QHash<QString, QString> table{
        {QStringLiteral("seq"), QStringLiteral("synth_arp")},
        {QStringLiteral("leads"), QStringLiteral("synth_lead")},
        {QStringLiteral("lead"), QStringLiteral("synth_lead")},
        {QStringLiteral("bass"), QStringLiteral("synth_basse")},
        {QStringLiteral("bass (hard)"), QStringLiteral("synth_basse")},
        {QStringLiteral("fx"), QStringLiteral("sound_design")},
        {QStringLiteral("pads"), QStringLiteral("synth_pad")},
        {QStringLiteral("synth"), QStringLiteral("synth_pad")},
        {QStringLiteral("plucked"), QStringLiteral("synth_pad")},
        {QStringLiteral("misc"), QStringLiteral("synth_pad")},
    };
    return table;
}

// Lists the Serum .fxp presets of the first of three roots that yields any. Each preset takes the
// category categorieSousRacine derives from its file and root, and a family from catsSerum.
QList<Preset> serum()
{
    const QStringList racines{
        tt::joinPath(home(), QStringLiteral("Documents/Xfer/Serum Presets/Presets")),
        tt::libraryPath(QStringLiteral("Audio/Presets/Xfer Records/Serum Presets/Presets")),
        tt::joinPath(home(), QStringLiteral("Library/Audio/Presets/Xfer Records/Serum Presets/Presets")),
    };
    QList<Preset> liste;
    for (const QString& racine : racines) {
        for (const QString& f : fichiers(racine, QStringLiteral("fxp"))) {
            const QString categorie = interne::categorieSousRacine(f, racine);
            Preset p{QFileInfo(f).completeBaseName(), categorie,
                     catsSerum().value(tt::text::lower(categorie), QStringLiteral("synth_pad"))};
            p.fichier = f;
            liste.append(p);
        }
        // liste accumulates across roots, so stopping at the first non-empty root keeps later
        // roots out; an empty or missing root passes on to the next.
        if (!liste.isEmpty())
            break;
    }
    return liste;
}

// Returns the MODO BASS 2 .mb2 presets of the first root holding any beyond a default file, each
// with the family basse.
QList<Preset> modo()
{
    const QString partage = interne::dossierPartage();
    // The Presets subfolders come before their parent folders, so a parent is searched only when
    // no Presets folder yields a preset.
    const QStringList racines{
        tt::joinPath(home(), QStringLiteral("Documents/IK Multimedia/MODO BASS 2/Presets")),
        tt::joinPath(partage, QStringLiteral("IK Multimedia/MODO BASS 2/Presets")),
        tt::joinPath(home(), QStringLiteral("Music/IK Multimedia/MODO BASS 2/Presets")),
        tt::libraryPath(QStringLiteral("Application Support/IK Multimedia/MODO BASS 2/Presets")),
        tt::joinPath(home(), QStringLiteral("Documents/IK Multimedia/MODO BASS 2")),
        tt::joinPath(partage, QStringLiteral("IK Multimedia/MODO BASS 2")),
    };
    for (const QString& racine : racines) {
        QStringList trouves = fichiers(racine, QStringLiteral("mb2"));
        // Files named default, in any case, are dropped before the emptiness test, so a root
        // holding only a default file is skipped.
        trouves.removeIf([](const QString& f) { return tt::text::lower(QFileInfo(f).completeBaseName()) == u"default"; });
        if (trouves.isEmpty())
            continue;
        QList<Preset> liste;
        for (const QString& f : std::as_const(trouves)) {
            Preset p{QFileInfo(f).completeBaseName(), interne::categorieSousRacine(f, racine), QStringLiteral("basse")};
            p.fichier = f;
            liste.append(p);
        }
        return liste;
    }
    return {};
}

// Unlike the two others, gathers the .crow presets of both roots into one list, dropping
// duplicates.
QList<Preset> glass()
{
    const QStringList racines{
        tt::libraryPath(QStringLiteral("Application Support/Crow Hill/Glass Strings/Presets")),
        tt::joinPath(home(), QStringLiteral("Documents/Crow Hill/Glass Strings/Presets")),
    };
    QSet<QString> prises;
    QList<Preset> liste;
    for (const QString& racine : racines) {
        interne::parcourir(racine, {}, [&](const QFileInfo& entree, int) {
            if (tt::text::lower(entree.suffix()) != u"crow")
                return;
            const QString nom = entree.completeBaseName();
            if (tt::text::lower(nom) == u"default")
                return;
            // The category is the folder path below the root, each piece passed through
            // capitaliser and joined by spaces; a file directly in the root gets Divers.
            QStringList pieces = entree.path().mid(racine.size()).split(u'/', Qt::SkipEmptyParts);
            for (QString& piece : pieces)
                piece = interne::capitaliser(piece);
            const QString categorie = pieces.isEmpty() ? QStringLiteral("Divers") : pieces.join(u' ');
            // The key ignores case, so one category and name seen twice yields one preset, the one
            // seen first, with the library root searched before Documents.
            const QString cle = tt::text::lower(categorie + u'/' + nom);
            if (prises.contains(cle))
                return;
            prises.insert(cle);
            Preset p{nom, categorie, QStringLiteral("cordes")};
            p.fichier = entree.filePath();
            liste.append(p);
        });
    }
    return liste;
}

} // namespace Synthes
