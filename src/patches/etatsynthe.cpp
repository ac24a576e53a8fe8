/*
 * Rewrites the state dictionary of a player's reference patch so that it opens one preset: etat()
 * picks the rule for the player, the rule reads the preset's file, block, library, knobs or pieces
 * together with entries already in the dictionary, then "name" is set. Every rule stops through
 * echec, which throws Erreur, as soon as something it needs is missing, so later steps can
 * dereference what was checked. premierMoteur serves the Keyscape splice and texteDouble prints
 * the Toontrack knob values.
 */
#include "patches/etatsynthe.h"

#include "patches/creationsynthes.h"
#include "patches/lecture.h"
#include "patches/octets.h"
#include "patches/synthes.h"
#include "patches/valuetree.h"

#include "platform/regex.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUuid>

#include <charconv>
#include <cmath>

namespace Synthes {

namespace {

using Cas = Erreur::Cas;

// Keys of the state dictionary that the rules read and write.
const QString kVstdata = QStringLiteral("vstdata");
const QString kJuce = QStringLiteral("jucePluginState");
const QString kData0 = QStringLiteral("data0");
const QString kControleur = QStringLiteral("Controller State");
const QString kData = QStringLiteral("data");

// Prepended by the Traveler and Decent rules; the trailing space is part of the bytes written.
const QByteArray kDeclaration = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?> ");

// Marked noreturn so a caller can use an optional right after testing it.
[[noreturn]] void echec(Cas cas)
{
    throw Erreur(cas);
}

// Only a value stored as a byte array counts; a missing key or a value of any other type gives
// nothing, and the callers then throw.
std::optional<QByteArray> donnees(const QVariantMap& etat, const QString& cle)
{
    const QVariant v = etat.value(cle);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

// A preset with no file path and a file that cannot be read both end in Cas::fichier.
QByteArray fichierDe(const Preset& preset)
{
    if (!preset.fichier)
        echec(Cas::fichier);
    std::optional<QByteArray> octets = Patches::lireTout(*preset.fichier);
    if (!octets)
        echec(Cas::fichier);
    return *octets;
}

// Every match replaced by a literal text (a "$1" or a backslash in it is written as it is).
QString remplacerTout(const QString& texte, const QRegularExpression& re, QString par)
{
    // Backslashes are doubled before dollars are escaped; in the other order the backslash added
    // before each "$" would be doubled too. Example: "a$1" becomes "a\$1", which is written as
    // "a$1".
    par.replace(u'\\', QStringLiteral("\\\\"));
    par.replace(u'$', QStringLiteral("\\$"));
    return tt::Regex::replace(texte, re, par);
}

// The name is written between double quotes in the "preset" line, so a quote inside it would end
// that text early.
QString sansGuillemets(QString texte)
{
    return texte.remove(u'"');
}

// ---- serum -------------------------------------------------------------------

void serum(const Preset& preset, QVariantMap& etat)
{
    // The whole .fxp goes into "vstdata"; only its first four bytes are checked.
    const QByteArray fxp = fichierDe(preset);
    if (!fxp.startsWith("CcnK"))
        echec(Cas::fichier);
    etat.insert(kVstdata, fxp);
}

// ---- pigments, arturia -------------------------------------------------------

void arturia(Lecteur lecteur, const Preset& preset, QVariantMap& etat, bool dediee)
{
    QByteArray d = fichierDe(preset);
    // Only a dedicated Arturia reference lends its MIDI configuration, and only to a preset that
    // has no "__STATE__RESERVED__MODIFIED" section.
    if (lecteur == Lecteur::arturia && dediee) {
        if (const std::optional<QByteArray> c = donnees(etat, kControleur)) {
            static const QByteArray midi = QByteArrayLiteral(" 29 __STATE__RESERVED__MIDICONFIG");
            const qsizetype ou = c->indexOf(midi);
            if (ou >= 0 && !d.contains("__STATE__RESERVED__MODIFIED")) {
                // Trailing newlines are dropped so that the borrowed tail, from " 29
                // __STATE__RESERVED__MIDICONFIG" to the end of the reference's state, directly
                // follows the preset's last line.
                while (d.endsWith('\n'))
                    d.chop(1);
                d.append(c->mid(ou));
            }
        }
    }
    etat.insert(kControleur, d);
    // Without a plug-in the manufacturer, subtype and "data" entries are left as the reference had
    // them.
    if (preset.plugin) {
        etat.insert(QStringLiteral("manufacturer"), qint64(preset.plugin->fabricant));
        etat.insert(QStringLiteral("subtype"), qint64(preset.sousType));
        etat.remove(kData);
    }
}

// ---- keyscape ----------------------------------------------------------------

void keyscape(const Preset& preset, QVariantMap& etat)
{
    const std::optional<QByteArray> r = donnees(etat, kData0);
    // A preset without a block and a reference without "data0" are both format errors.
    if (!preset.bloc || !r)
        echec(Cas::format);
    const QString ref = QString::fromUtf8(*r);
    const QString bloc = QString::fromUtf8(*preset.bloc);
    const auto dansRef = premierMoteur(ref);
    const auto dansBloc = premierMoteur(bloc);
    if (!dansRef || !dansBloc)
        echec(Cas::format);
    // The reference text before and after its first engine element is kept; only that element is
    // swapped for the block's first one. Example: ref "A<SynthEngine>1</SynthEngine>B" and block
    // "<SynthEngine>2</SynthEngine>" give "A<SynthEngine>2</SynthEngine>B".
    const QString texte = ref.left(dansRef->first) + bloc.mid(dansBloc->first, dansBloc->second - dansBloc->first)
        + ref.mid(dansRef->second);
    etat.insert(kData0, texte.toUtf8());
}

// ---- traveler ----------------------------------------------------------------

void traveler(const Preset& preset, QVariantMap& etat)
{
    if (!preset.bloc)
        echec(Cas::fichier);
    QByteArray x = *preset.bloc;
    // Trailing zero bytes are dropped so the single zero appended below is the only one.
    while (x.endsWith('\0'))
        x.chop(1);
    if (!x.startsWith("<?xml"))
        x.prepend(kDeclaration);
    // The little-endian length counts the XML only, not the closing zero byte.
    etat.insert(kJuce, QByteArrayLiteral("VC2!") + Octets::le32(quint32(x.size())) + x + QByteArray(1, '\0'));
}

// ---- modo --------------------------------------------------------------------

void modo(const Preset& preset, QVariantMap& etat)
{
    const std::optional<QByteArray> r = donnees(etat, kJuce);
    // A missing preset path is reported here as a format error, since it is tested together with
    // the reference's state.
    if (!preset.fichier || !r)
        echec(Cas::format);
    // The property types are taken from the reference's encoded tree so that the preset's XML is
    // encoded with the same types.
    const ValueTree::Types types = ValueTree::types(*r);
    const std::optional<QByteArray> xml = Patches::lireTout(*preset.fichier);
    if (!xml)
        echec(Cas::fichier);
    const std::optional<ValueTree::Element> racine = ValueTree::lireXML(*xml);
    if (!racine)
        echec(Cas::fichier);
    etat.insert(kJuce, ValueTree::depuisXML(*racine, types));
}

// ---- decent ------------------------------------------------------------------

QString echapper(QString texte)
{
    // The ampersand is escaped first; done later it would turn the "&lt;" just written into
    // "&amp;lt;".
    texte.replace(u'&', QStringLiteral("&amp;"));
    texte.replace(u'"', QStringLiteral("&quot;"));
    texte.replace(u'<', QStringLiteral("&lt;"));
    texte.replace(u'>', QStringLiteral("&gt;"));
    return texte;
}

void decent(const Preset& preset, QVariantMap& etat)
{
    const QByteArray octets = fichierDe(preset);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texte = utf8.decode(octets);
    // Any invalid UTF-8 makes the whole file read as Latin-1, where each byte becomes one
    // character.
    if (utf8.hasError())
        texte = QString::fromLatin1(octets);

    // A leading declaration and the blank space around it are removed because kDeclaration is
    // prepended at the end, which leaves a single declaration.
    static const QRegularExpression declaration = tt::Regex::make(QStringLiteral("^\\s*<\\?xml[^>]*\\?>\\s*"));
    const QRegularExpressionMatch m = declaration.match(texte);
    if (m.hasMatch())
        texte.remove(m.capturedStart(), m.capturedLength());
    const qsizetype ou = texte.indexOf(QStringLiteral("<DecentSampler"));
    if (ou < 0)
        echec(Cas::fichier);

    // fichierDe has already thrown when the path is missing, so the path is set here.
    const QFileInfo info(*preset.fichier);
    const QString f = info.path();
    const QString n = info.completeBaseName();
    const QString p = *preset.fichier;
    const auto attribut = [](const char* nom, const QString& valeur) {
        return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(nom), valeur);
    };
    const QString attributs = attribut("_samplePath", echapper(f)) + attribut("_presetName", echapper(n))
        + attribut("_libraryUrl", QStringLiteral("file://") + echapper(p))
        + attribut("_libraryCanonicalUrl", QStringLiteral("file://") + echapper(f));
    // sizeof counts the terminating zero, hence the minus one: the attributes land right after the
    // 14-character tag name, so "<DecentSampler>" becomes "<DecentSampler _samplePath=…>".
    texte.insert(ou + qsizetype(sizeof("<DecentSampler") - 1), attributs);

    const QByteArray x = kDeclaration + texte.toUtf8();
    // Unlike the Traveler rule, the length here counts the closing zero byte as well.
    etat.insert(kJuce, QByteArrayLiteral("VC2!") + Octets::le32(quint32(x.size() + 1)) + x + QByteArray(1, '\0'));
    etat.remove(kData);
}

// ---- ezkeys, ezdrummer -------------------------------------------------------

QString lignesKnobs(const QMap<qint64, double>& knobs)
{
    QString k;
    // QMap iterates by ascending id, so the lines come in id order. Example: {3: 0.5} gives
    // "\nknob 3 0.5".
    for (auto it = knobs.cbegin(); it != knobs.cend(); ++it)
        k += QStringLiteral("\nknob %1 %2").arg(it.key()).arg(texteDouble(it.value()));
    return k;
}

// Knob lines and preset line, common to both players; stores the text.
void finirToontrack(QString texte, const Preset& preset, QVariantMap& etat)
{
    // Every old knob line, each begun by its newline, is removed before the new ones are written
    // after the preset line.
    static const QRegularExpression knob = tt::Regex::make(QStringLiteral("\\nknob \\d+ [-0-9.e]+"));
    static const QRegularExpression ligne = tt::Regex::make(QStringLiteral("preset \"[^\"]*\""));
    texte = remplacerTout(texte, knob, QString());
    // Only the first "preset" line is rewritten, and the new knob lines follow it directly; a
    // state without one is a format error.
    const QRegularExpressionMatch m = ligne.match(texte);
    if (!m.hasMatch())
        echec(Cas::format);
    texte.replace(m.capturedStart(), m.capturedLength(),
                  QStringLiteral("preset \"") + sansGuillemets(preset.nom) + u'"' + lignesKnobs(preset.knobs));
    etat.insert(kVstdata, texte.toUtf8());
    etat.remove(kData);
}

void ezkeys(const Preset& preset, QVariantMap& etat)
{
    const std::optional<QByteArray> t = donnees(etat, kVstdata);
    if (!preset.lib || !t)
        echec(Cas::format);
    // Every soundlib entry takes the preset's library; the library name is written as it is.
    static const QRegularExpression soundlib = tt::Regex::make(QStringLiteral("soundlib \"[^\"]*\""));
    const QString texte = remplacerTout(QString::fromUtf8(*t), soundlib,
                                        QStringLiteral("soundlib \"") + *preset.lib + u'"');
    finirToontrack(texte, preset, etat);
}

void ezdrummer(const Preset& preset, QVariantMap& etat)
{
    const std::optional<QByteArray> t = donnees(etat, kVstdata);
    if (!preset.lib || !t)
        echec(Cas::format);
    static const QRegularExpression ezx = tt::Regex::make(QStringLiteral("EZX \"[^\"]*\""));
    static const QRegularExpression pos = tt::Regex::make(QStringLiteral("\\npos \"[^\"]*\" \"[^\"]*\""));
    QString texte = remplacerTout(QString::fromUtf8(*t), ezx, QStringLiteral("EZX \"") + *preset.lib + u'"');
    // All old piece positions are removed even when no place for the new ones is found below.
    texte = remplacerTout(texte, pos, QString());

    const qsizetype humanize = texte.indexOf(QStringLiteral("humanize"));
    if (humanize >= 0) {
        // The search starts after the 8 characters of "humanize", and the pieces go at the end of
        // that line, before its newline; with no "humanize" or no newline after it, no pieces are
        // written.
        const qsizetype lf = texte.indexOf(u'\n', humanize + 8);
        if (lf >= 0) {
            QString pieces;
            for (const auto& [a, b] : preset.pieces)
                pieces += QStringLiteral("\npos \"%1\" \"%2\"").arg(a, b);
            texte.insert(lf, pieces);
        }
    }

    const qsizetype mixer = texte.indexOf(QStringLiteral("\nmixer {"));
    if (mixer >= 0) {
        // The mixer section is removed from "\nmixer {" (8 characters) up to, not including,
        // "\nEZ1stuffEND"; without that end marker it stays.
        const qsizetype fin = texte.indexOf(QStringLiteral("\nEZ1stuffEND"), mixer + 8);
        if (fin >= 0)
            texte.remove(mixer, fin - mixer);
    }
    finirToontrack(texte, preset, etat);
}

// ---- engine ------------------------------------------------------------------

void engine(const Preset& preset, QVariantMap& etat)
{
    const std::optional<QByteArray> r = donnees(etat, kJuce);
    // A missing path, library or reference state is reported as a file error here.
    if (!preset.fichier || !preset.lib || !r)
        echec(Cas::fichier);
    const QByteArray e = fichierDe(preset);
    if (!e.startsWith("inst"))
        echec(Cas::fichier);

    const qint64 taille = r->size();
    // The reference must start with "eaep"; the 32-bit value at offset 24 gives n, the offset of
    // the "strn" tag minus 28.
    if (taille < 29 || !r->startsWith("eaep"))
        echec(Cas::format);
    const qint64 n = Octets::u32(*r, 24);
    if (taille < n + 36 || r->mid(n + 28, 4) != "strn")
        echec(Cas::format);
    // k is the length of the library path held in the reference's "strn" block; its bytes start at
    // n + 36. Example: n = 100 puts "strn" at 128, k at 132 and the path at 136, so the kept tail
    // starts at 136 + k.
    const qint64 k = Octets::u32(*r, n + 32);
    // A "strn" block that runs past the state leaves no tail to keep.
    if (n + 36 + k > taille)
        echec(Cas::format);
    const QByteArray queue = r->mid(n + 36 + k);

    // The .epi's first "engine.audio.<name>/" names the instrument; the slash is cut off and the
    // preset's library is joined after it. Example: "engine.audio.abc/" with library "x" gives
    // "engine.audio.abc/x".
    static const QRegularExpression chemin = tt::Regex::make(QStringLiteral("engine\\.audio\\.[A-Za-z0-9_.]+/"));
    const QRegularExpressionMatch m = chemin.match(QString::fromUtf8(e));
    if (!m.hasMatch())
        echec(Cas::fichier);
    const QString i = m.captured(0).chopped(1);
    const QByteArray s = (i + u'/' + *preset.lib).toUtf8();

    // The new body is a 32-bit value of 1000, eight zero bytes, the whole .epi, then a "strn"
    // block whose first length is the path's size plus 8, four zero bytes, the path's size, the
    // path and the reference's tail; "eaep" and the body's size wrap it.
    QByteArray corps = Octets::le32(1000) + QByteArray(8, '\0') + e;
    corps += QByteArrayLiteral("strn") + Octets::le32(quint32(s.size() + 8)) + QByteArray(4, '\0')
        + Octets::le32(quint32(s.size())) + s + queue;
    etat.insert(kJuce, QByteArrayLiteral("eaep") + Octets::le32(quint32(corps.size())) + corps);
    etat.remove(kData);
}

// ---- glass -------------------------------------------------------------------

void glass(const Preset& preset, QVariantMap& etat)
{
    const std::optional<QByteArray> r = donnees(etat, kJuce);
    if (!preset.fichier || !r)
        echec(Cas::fichier);
    QByteArray sansZero = *r;
    // Zero bytes are removed before parsing; any byte outside the JSON would make the parse fail.
    sansZero.replace('\0', QByteArray());
    const QJsonDocument j = QJsonDocument::fromJson(sansZero);
    if (!j.isObject())
        echec(Cas::fichier);
    const std::optional<QByteArray> octets = Patches::lireTout(*preset.fichier);
    if (!octets)
        echec(Cas::fichier);
    const QJsonDocument p = QJsonDocument::fromJson(*octets);
    // The preset file must be a JSON object with "dsp_settings"; only that member is taken from
    // it.
    if (!p.isObject() || !p.object().contains(QStringLiteral("dsp_settings")))
        echec(Cas::fichier);

    QJsonObject json = j.object();
    json.insert(QStringLiteral("dsp_settings"), p.object().value(QStringLiteral("dsp_settings")));
    json.insert(QStringLiteral("preset"), *preset.fichier);
    // A missing "workingState" reads as an empty object, so one holding only "presetChanged" is
    // added.
    QJsonObject travail = json.value(QStringLiteral("workingState")).toObject();
    travail.insert(QStringLiteral("presetChanged"), false);
    json.insert(QStringLiteral("workingState"), travail);
    // A fresh lowercase UUID without braces is written at each call, so two calls never give the
    // same bytes.
    json.insert(QStringLiteral("sessionId"), QUuid::createUuid().toString(QUuid::WithoutBraces).toLower());
    const QByteArray sortie = QJsonDocument(json).toJson(QJsonDocument::Compact);
    if (sortie.isEmpty())
        echec(Cas::format);
    etat.insert(kJuce, sortie);
    etat.remove(kData);
}

} // namespace

std::optional<std::pair<qsizetype, qsizetype>> premierMoteur(const QString& texte)
{
    static const QString ouvrant = QStringLiteral("<SynthEngine");
    static const QString fermant = QStringLiteral("</SynthEngine>");
    const qsizetype debut = texte.indexOf(ouvrant);
    if (debut < 0)
        return std::nullopt;
    // The closing tag is searched only after the opening one. Example: "x<SynthEngine
    // a></SynthEngine>y" gives [1, 30).
    const qsizetype fin = texte.indexOf(fermant, debut + ouvrant.size());
    if (fin < 0)
        return std::nullopt;
    return std::pair{debut, fin + fermant.size()};
}

QString texteDouble(double valeur)
{
    if (std::isnan(valeur))
        return QStringLiteral("nan");
    if (std::isinf(valeur))
        return valeur < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // signbit keeps the sign of minus zero, which prints "-0.0".
    const QString signe = std::signbit(valeur) ? QStringLiteral("-") : QString();
    const double v = std::fabs(valeur);
    if (v == 0)
        return signe + QStringLiteral("0.0");

    // Shortest digits and the exponent of the first one (d.ddd × 10^exposant).
    char tampon[64];
    // Without a precision, to_chars writes the shortest digits that read back exactly. Example:
    // 1234.5 gives "1.2345e+03", so chiffres is "12345" and exposant 3.
    const auto [fin, ec] = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::scientific);
    const QString sci = QString::fromLatin1(tampon, fin - tampon);
    const qsizetype e = sci.indexOf(u'e');
    QString chiffres = sci.left(e);
    chiffres.remove(u'.');
    const int exposant = sci.mid(e + 1).toInt();

    // 2^54 itself is still written out in full; only larger values and those below 1e-4 take an
    // exponent, with a sign and at least two digits. Example: 0.00001 gives "1e-05".
    if (exposant < -4 || v > 0x1.0p54) {
        QString m = chiffres.left(1);
        if (chiffres.size() > 1)
            m += u'.' + chiffres.mid(1);
        return signe + m + u'e' + (exposant < 0 ? u'-' : u'+')
            + QStringLiteral("%1").arg(std::abs(exposant), 2, 10, QLatin1Char('0'));
    }
    // Example: 0.001 has exposant -3, giving "0." + "00" + "1" = "0.001".
    if (exposant < 0)
        return signe + QStringLiteral("0.") + QString(-exposant - 1, u'0') + chiffres;
    // Example: 100 has chiffres "1" and exposant 2, giving "1" + "00" + ".0" = "100.0".
    if (chiffres.size() <= exposant + 1)
        return signe + chiffres + QString(exposant + 1 - chiffres.size(), u'0') + QStringLiteral(".0");
    // Example: 1234.5 gives "1234" + "." + "5".
    return signe + chiffres.left(exposant + 1) + u'.' + chiffres.mid(exposant + 1);
}

void etat(Lecteur lecteur, const Preset& preset, QVariantMap& etat)
{
    bool garderNom = false;
    switch (lecteur) {
    case Lecteur::serum:
        serum(preset, etat);
        break;
    case Lecteur::pigments:
    case Lecteur::arturia: {
        // The dedicated flag both enables borrowing the reference's MIDI configuration and keeps
        // the reference's name; Pigments never has it.
        const bool dediee = lecteur == Lecteur::arturia && referenceArturia(preset).has_value();
        arturia(lecteur, preset, etat, dediee);
        garderNom = dediee;
        break;
    }
    case Lecteur::keyscape:
        keyscape(preset, etat);
        break;
    case Lecteur::traveler:
        traveler(preset, etat);
        break;
    case Lecteur::modo:
        modo(preset, etat);
        break;
    case Lecteur::decent:
        decent(preset, etat);
        break;
    case Lecteur::ezkeys:
        ezkeys(preset, etat);
        break;
    case Lecteur::ezdrummer:
        ezdrummer(preset, etat);
        break;
    case Lecteur::engine:
        engine(preset, etat);
        break;
    case Lecteur::glass:
        glass(preset, etat);
        break;
    }
    // Written after the rule, so the preset's name wins over any name the rule left in the state.
    if (!garderNom)
        etat.insert(QStringLiteral("name"), preset.nom);
}

} // namespace Synthes
