// The names the tidy gives tracks: Logic's default names told from the user's,
// a track's name built from the instrument its plug-in window showed, and the
// short code of that instrument's library.

#include "organiser/projectorganizer.h"

#include "library/bibliotheque.h"
#include "platform/defaults.h"
#include "platform/regex.h"
#include "platform/text.h"

#include <QVariantMap>

using namespace tt;

namespace {

// Characters (grapheme clusters) a track name keeps.
constexpr qsizetype kLongueurNom = 60;
// The separator of a Kontakt instrument's name parts, once replaced.
constexpr char16_t kSeparateur = 0x001F;

const QRegularExpression& nomParDefaut()
{
    static const QRegularExpression re = Regex::make(QStringLiteral(
        "(?i)^(inst\\.?|instr\\.?|instrument( logiciel)?|software instrument|kontakt( \\d+)?|sine( player)?|keyscape|audio|aux\\.?"
        "|vide( kontakt( \\d+)?)?)\\s*\\d*$"));
    return re;
}

// The user's codes by library name, when the user default holds a dictionary of
// texts only; empty otherwise.
QVariantMap codesUtilisateur()
{
    const QVariant v = Defaults::value(QStringLiteral("abreviations"));
    QVariantMap codes;
    if (v.typeId() == QMetaType::QVariantMap)
        codes = v.toMap();
    else if (v.typeId() == QMetaType::QVariantHash)
        for (const auto& [cle, valeur] : v.toHash().asKeyValueRange())
            codes.insert(cle, valeur);
    else
        return {};
    for (const QVariant& code : std::as_const(codes))
        if (code.typeId() != QMetaType::QString)
            return {};
    return codes;
}

} // namespace

bool ProjectOrganizer::isDefaultName(const QString& name)
{
    return text::trim(name).isEmpty() || nomParDefaut().match(name).hasMatch();
}

bool ProjectOrganizer::isAudioDefaultName(const QString& name)
{
    static const QRegularExpression re = Regex::make(QStringLiteral("(?i)^(audio|aux\\.?)\\s*\\d*$"));
    return re.match(name).hasMatch();
}

QString ProjectOrganizer::trackName(const Lu& reading)
{
    static const QRegularExpression separateur = Regex::make(QStringLiteral("\\s*-\\s+|\\s+-\\s*"));
    static const QRegularExpression codeBibliotheque = Regex::make(QStringLiteral("^[A-Z0-9]{2,5}$"));
    static const QRegularExpression numero = Regex::make(QStringLiteral("^\\d{1,3}[.)]?\\s+"));

    QStringList morceaux;
    for (const QString& morceau : QString(reading.raw).replace(separateur, QString(QChar(kSeparateur))).split(QChar(kSeparateur)))
        if (QString t = text::trim(morceau); !t.isEmpty())
            morceaux << std::move(t);

    QString base = reading.raw;
    QString code;
    if (morceaux.size() >= 2 && text::lower(reading.player).startsWith(QLatin1String("kontakt"))) {
        base = morceaux.last();
        if (codeBibliotheque.match(morceaux.first()).hasMatch())
            code = morceaux.first();
    }
    if (code.isEmpty() && !reading.bank.isEmpty())
        code = abbreviation(reading.bank);
    if (const QRegularExpressionMatch m = numero.match(base); m.hasMatch())
        base.remove(m.capturedStart(), m.capturedLength());
    if (text::lower(base) == text::lower(reading.bank))
        code.clear();

    QString nom = code.isEmpty() ? base : code + QLatin1Char(' ') + base;
    if (reading.multi)
        nom += QStringLiteral(" (multi)");
    const QStringList caracteres = text::graphemes(nom);
    return caracteres.size() <= kLongueurNom ? nom : caracteres.mid(0, kLongueurNom).join(QString());
}

QString ProjectOrganizer::abbreviation(const QString& bank)
{
    const QVariantMap codes = codesUtilisateur();
    const QString nom = text::nfc(bank);
    for (const auto& [cle, code] : codes.asKeyValueRange())
        if (text::nfc(cle) == nom && !code.toString().isEmpty())
            return code.toString();
    return Bibliotheque::codeMots(bank);
}
