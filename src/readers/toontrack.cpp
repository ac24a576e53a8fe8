// Toontrack's EZkeys and EZdrummer keep their presets in a configuration text
// ("samplerpresetconf"), a plain file or a section of a small container ("Configs").

#include "readers/communsynthes.h"
#include "readers/presetssynthes.h"

#include "patches/lecture.h"
#include "patches/octets.h"

#include "platform/plist.h"
#include "platform/regex.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>

#include <algorithm>

namespace Synthes {

namespace {

// The name of the configuration text: EZdrummer may keep it as a plain file, and it is also the
// section looked up in a "Configs" container.
const QString kSection = QStringLiteral("samplerpresetconf");

// The line-by-line reading shared by both players.
class LectureEZ {
public:
    // Parse state carries from line to line, so each text needs a fresh reader; presetsEZ and
    // presetsEZD each make their own.
    explicit LectureEZ(bool batterie) : m_batterie(batterie) {}

    // Each line is trimmed and handled at the brace depth it starts at. At depth 0 it may open a
    // preset, at 1 a knob or the drums block, and at 2 it may give a knob default or a kit piece.
    // Braces are counted afterwards, including any inside quotes. A preset is kept when the depth
    // returns to 0 on a line ending in '}', and one never closed is dropped. Example: `"Grand" {`,
    // `knob 3 {`, `def 0.5`, `}`, `}` give "Grand" with knob 3 at 0.5.
    QList<PresetEZ> lire(const QString& texte)
    {
        static const QRegularExpression coupures = tt::Regex::make(QStringLiteral("[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
        static const QRegularExpression piece = tt::Regex::make(QStringLiteral("^\"([^\"]+)\"\\s+\"([^\"]*)\"$"));
        QList<PresetEZ> presets;
        for (const QString& brute : texte.split(coupures)) {
            const QString ligne = tt::text::trim(brute);
            if (m_profondeur == 0)
                ouvrir(ligne);
            else if (m_profondeur == 1)
                entrer(ligne);
            else if (m_profondeur == 2) {
                valeur(ligne);
                if (m_batterie && m_kit && piece.isValid()) {
                    const QRegularExpressionMatch m = piece.match(ligne);
                    if (m.hasMatch())
                        m_courant.pieces.append({m.captured(1), m.captured(2)});
                }
            }
            m_profondeur += ligne.count(u'{') - ligne.count(u'}');
            // A lone "}" that brings the depth below 2 ends kit collection, so later depth-2 lines
            // in other blocks are not read as pieces.
            if (m_batterie && m_kit && m_profondeur < 2 && ligne == u"}")
                m_kit = false;
            if (m_profondeur == 0 && m_enCours && ligne.endsWith(u'}')) {
                presets.append(m_courant);
                m_enCours = false;
                m_kit = false;
            }
        }
        return presets;
    }

private:
    // Assigning a new PresetEZ clears the knobs and pieces left over from the previous preset. The
    // name is the text between the first two quotes.
    void ouvrir(const QString& ligne)
    {
        if (!ligne.startsWith(u'"') || !ligne.endsWith(u'{'))
            return;
        const qsizetype fin = ligne.indexOf(u'"', 1);
        if (fin < 0)
            return;
        m_courant = PresetEZ{ligne.mid(1, fin - 1)};
        m_enCours = true;
    }

    // Only the first word after "knob " must parse as an integer. The knob is stored at 0.0 right
    // away, so it is kept even without a "def" line, and it becomes the target of the "def" lines
    // that follow.
    void entrer(const QString& ligne)
    {
        if (m_batterie && ligne == u"drums {")
            m_kit = true;
        if (!ligne.startsWith(QStringLiteral("knob ")) || !ligne.endsWith(u'{'))
            return;
        const QString mot = ligne.mid(5).split(u' ').first();
        bool ok = false;
        const qint64 numero = mot.toLongLong(&ok);
        if (!ok)
            return;
        m_courant.knobs.insert(numero, 0.0);
        m_knob = numero;
    }

    // An unparsable value leaves the knob as it was. Nothing is stored before the first knob
    // header has been seen.
    void valeur(const QString& ligne)
    {
        if (!ligne.startsWith(QStringLiteral("def ")) || !m_knob)
            return;
        bool ok = false;
        const double v = ligne.mid(4).toDouble(&ok);
        if (ok)
            m_courant.knobs.insert(*m_knob, v);
    }

    bool m_batterie;
    int m_profondeur = 0;
    bool m_enCours = false;
    bool m_kit = false;
    PresetEZ m_courant;
    std::optional<qint64> m_knob;
};

// Every leading and trailing quote is removed, not only one pair: `""Name""` becomes `Name`.
// Quotes inside the text stay.
QString sansGuillemetsAuxBouts(QString texte)
{
    while (texte.startsWith(u'"'))
        texte.remove(0, 1);
    while (texte.endsWith(u'"'))
        texte.chop(1);
    return texte;
}

QStringList entrees(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// Layout read here: the "ttfs" tag; at byte 16, a count of entries; from byte 20, entries each
// made of a 32-bit offset, a 32-bit length and a NUL-terminated UTF-8 name. The first entry with
// the right name whose data ends within the bytes is returned. An entry with that name but running
// past the end is skipped. An entry header or name that runs off the end stops the whole scan.
std::optional<QString> sectionTTFS(const QByteArray& octets, const QString& nom)
{
    const qint64 taille = octets.size();
    if (taille <= 20 || !octets.startsWith("ttfs"))
        return std::nullopt;
    const quint32 nombre = Octets::u32(octets, 16);
    qint64 position = 20;
    for (quint32 i = 0; i < nombre; ++i) {
        if (position + 8 > taille)
            return std::nullopt;
        const qint64 offset = Octets::u32(octets, position);
        const qint64 longueur = Octets::u32(octets, position + 4);
        const qsizetype zero = octets.indexOf('\0', position + 8);
        if (zero < 0)
            return std::nullopt;
        const QString nomEntree = QString::fromUtf8(octets.mid(position + 8, zero - position - 8));
        position = zero + 1;
        if (nomEntree == nom && offset + longueur <= taille)
            return QString::fromUtf8(octets.mid(offset, longueur));
    }
    return std::nullopt;
}

QList<PresetEZ> presetsEZ(const QString& texte)
{
    return LectureEZ(false).lire(texte);
}

QList<PresetEZ> presetsEZD(const QString& texte)
{
    return LectureEZ(true).lire(texte);
}

// The sound folder is replaced by the shared preferences' "SoundPath" only when the plist root is
// a dictionary and the value is a non-empty string. In each entry, a "Configs" one level below is
// looked for only when the entry has none of its own.
QList<Preset> ezkeys()
{
    QString racine = tt::libraryPath(QStringLiteral("Application Support/EZkeys"));
    const auto prefs = tt::Plist::readFile(
        tt::joinPath(interne::dossierPartage(), QStringLiteral("Toontrack/Preferences/com.toontrack.ezkeys.plist")));
    if (prefs && prefs->root.typeId() == QMetaType::QVariantMap) {
        const QVariant chemin = prefs->root.toMap().value(QStringLiteral("SoundPath"));
        if (chemin.typeId() == QMetaType::QString && !chemin.toString().isEmpty())
            racine = chemin.toString();
    }

    QStringList configs;
    const QString nomConfigs = QStringLiteral("Configs");
    for (const QString& entree : entrees(racine)) {
        const QString dossier = tt::joinPath(racine, entree);
        const QString direct = tt::joinPath(dossier, nomConfigs);
        if (QFileInfo::exists(direct)) {
            configs.append(direct);
            continue;
        }
        for (const QString& sous : entrees(dossier)) {
            const QString c = tt::joinPath(tt::joinPath(dossier, sous), nomConfigs);
            if (QFileInfo::exists(c))
                configs.append(c);
        }
    }
    std::sort(configs.begin(), configs.end(),
              [](const QString& a, const QString& b) { return tt::text::compareCodePoints(a, b) < 0; });

    QList<Preset> liste;
    for (const QString& c : std::as_const(configs)) {
        const QString dossier = QFileInfo(c).path();
        const QString n = QFileInfo(dossier).fileName();
        const std::optional<QByteArray> octets = Patches::lireTout(c);
        if (!octets)
            continue;
        const std::optional<QString> texte = sectionTTFS(*octets, kSection);
        if (!texte)
            continue;
        // The display name comes from the "Name" file, or from the folder name when that file
        // cannot be read. It is then trimmed, stripped of its outer quotes and capitalised. A
        // preset whose family comes back empty gets "piano".
        QString affiche = interne::lireUtf8(tt::joinPath(dossier, QStringLiteral("Name"))).value_or(n).trimmed();
        affiche = interne::capitaliser(sansGuillemetsAuxBouts(affiche));
        for (const PresetEZ& ez : presetsEZ(*texte)) {
            QString famille = interne::famille(ez.nom, affiche);
            if (famille.isEmpty())
                famille = QStringLiteral("piano");
            Preset p{ez.nom, affiche, famille};
            p.lib = n;
            p.knobs = ez.knobs;
            liste.append(p);
        }
    }
    return liste;
}

// Libraries are read in code-point order. The plain configuration file is read as Latin-1, and
// only when it cannot be read is the section of "Configs" used. Without a name in "Name", the
// folder name loses its "EZX…_" prefix and its underscores become spaces: "EZX_Jazz_Kit" gives
// "Jazz Kit".
QList<Preset> ezdrummer()
{
    const QString racine = tt::libraryPath(QStringLiteral("Application Support/EZDrummer"));
    QStringList noms = entrees(racine);
    std::sort(noms.begin(), noms.end(), [](const QString& a, const QString& b) { return tt::text::compareCodePoints(a, b) < 0; });

    static const QRegularExpression prefixe = tt::Regex::make(QStringLiteral("^EZX[A-Z0-9]*_"));
    static const QRegularExpression coupure = tt::Regex::make(QStringLiteral("[\\n\\r]"));
    QList<Preset> liste;
    for (const QString& e : std::as_const(noms)) {
        const QString dossier = tt::joinPath(racine, e);
        std::optional<QString> texte;
        if (const std::optional<QByteArray> brut = Patches::lireTout(tt::joinPath(dossier, kSection)))
            texte = QString::fromLatin1(*brut);
        else if (const std::optional<QByteArray> configs = Patches::lireTout(tt::joinPath(dossier, QStringLiteral("Configs"))))
            texte = sectionTTFS(*configs, kSection);
        if (!texte)
            continue;

        const QString nomFichier = interne::lireUtf8(tt::joinPath(dossier, QStringLiteral("Name"))).value_or(QString());
        QString affiche = sansGuillemetsAuxBouts(tt::text::trim(nomFichier.split(coupure).first()));
        if (affiche.isEmpty())
            affiche = QString(e).remove(prefixe).replace(u'_', u' ');
        affiche = interne::capitaliser(affiche);

        for (const PresetEZ& ez : presetsEZD(*texte)) {
            Preset p{ez.nom, affiche, QStringLiteral("batterie")};
            p.lib = e;
            p.knobs = ez.knobs;
            p.pieces = ez.pieces;
            liste.append(p);
        }
    }
    return liste;
}

} // namespace Synthes
