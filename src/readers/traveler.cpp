// Traveler carries its factory presets inside its own Audio Unit program file, as
// parameter blocks "<TravelerParams …>…</TravelerParams>".

#include "readers/communsynthes.h"
#include "readers/presetssynthes.h"

#include "patches/lecture.h"
#include "patches/octets.h"

#include "platform/regex.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QSet>

namespace Synthes {

// The keys are lower case because traveler() lowers the category before the lookup. A category
// that is not listed here gives "synth_pad".
const QHash<QString, QString>& catsTraveler()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("pads"), QStringLiteral("synth_pad")},
        {QStringLiteral("arps"), QStringLiteral("synth_arp")},
        {QStringLiteral("keys"), QStringLiteral("piano")},
        {QStringLiteral("leads"), QStringLiteral("synth_lead")},
        {QStringLiteral("bass"), QStringLiteral("synth_basse")},
        {QStringLiteral("pulsing"), QStringLiteral("synth_arp")},
        {QStringLiteral("sequences"), QStringLiteral("synth_arp")},
        {QStringLiteral("brass"), QStringLiteral("synth_pad")},
        {QStringLiteral("plucks"), QStringLiteral("synth_pad")},
        {QStringLiteral("bells"), QStringLiteral("synth_pad")},
        {QStringLiteral("drums & hits"), QStringLiteral("percussions")},
        {QStringLiteral("poly"), QStringLiteral("synth_pad")},
        {QStringLiteral("soundfx"), QStringLiteral("sound_design")},
        {QStringLiteral("strings"), QStringLiteral("synth_pad")},
    };
    return table;
}

// The program file is the first entry by name in the bundle's Contents/MacOS folder. With no
// component, no bundle path, an empty folder or an unreadable file, the result is no presets.
QList<Preset> traveler()
{
    const std::optional<tt::AudioComponentInfo> c = composant(Lecteur::traveler);
    if (!c || c->bundlePath.isEmpty())
        return {};
    const QDir macos(tt::joinPath(c->bundlePath, QStringLiteral("Contents/MacOS")));
    const QStringList entrees =
        macos.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    if (entrees.isEmpty())
        return {};
    const std::optional<QByteArray> octets = Patches::lireTout(macos.filePath(entrees.first()));
    if (!octets)
        return {};

    static const QByteArray ouvrant = QByteArrayLiteral("<TravelerParams ");
    static const QByteArray fermant = QByteArrayLiteral("</TravelerParams>");
    static const QRegularExpression reNom = tt::Regex::make(QStringLiteral("presetName=\"([^\"]*)\""));
    static const QRegularExpression reCategorie = tt::Regex::make(QStringLiteral("presetCategory=\"([^\"]*)\""));

    QSet<QString> prises;
    QList<Preset> liste;
    qint64 position = 0;
    // Each opening tag is paired with the first closing tag after it. The next search resumes just
    // past the opening tag, not past the block, so an inner opening tag still gets its own turn.
    for (;;) {
        const std::optional<qint64> s = Octets::chercher(*octets, ouvrant, position);
        if (!s)
            break;
        const std::optional<qint64> f = Octets::chercher(*octets, fermant, *s);
        if (!f)
            break;
        position = *s + ouvrant.size();
        const QByteArray bloc = octets->mid(*s, *f + fermant.size() - *s);
        // A block that holds a second opening tag was left unclosed: the complete
        // block inside it is found next.
        if (Octets::chercher(bloc, ouvrant, 10))
            continue;
        const QString texte = QString::fromUtf8(bloc);
        // Duplicates are judged on the lower-cased name: only the first block with a given name is
        // kept, and a block without presetName is dropped. An empty category becomes "Divers",
        // which is not in the table and so gives "synth_pad".
        const QString nom = deHTML(reNom.match(texte).captured(1));
        if (nom.isEmpty() || prises.contains(tt::text::lower(nom)))
            continue;
        prises.insert(tt::text::lower(nom));
        QString categorie = deHTML(reCategorie.match(texte).captured(1));
        if (categorie.isEmpty())
            categorie = QStringLiteral("Divers");
        Preset p{nom, categorie, catsTraveler().value(tt::text::lower(categorie), QStringLiteral("synth_pad"))};
        // The whole block, tags included, is kept with the preset.
        p.bloc = bloc;
        liste.append(p);
    }
    return liste;
}

} // namespace Synthes
