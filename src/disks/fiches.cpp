// Bank sheets: the names a Native Instruments library gives itself in the header
// of its ".nicnt" file, kept by folder in "fiches-banques.json".

#include "disks/disques.h"

#include "platform/jsonfile.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <algorithm>

namespace Disques {

namespace {

constexpr qint64 kTailleEntete = 16384;
constexpr qsizetype kLongueurMax = 80;

// The text between the first <tag> and the first </tag> after it, trimmed; nothing
// when either is missing, or the text is empty or longer than 80 characters.
std::optional<QString> texteElement(const QString& texte, const QString& tag)
{
    const QString ouvrant = u'<' + tag + u'>';
    const QString fermant = QStringLiteral("</") + tag + u'>';
    const qsizetype debut = texte.indexOf(ouvrant);
    if (debut < 0)
        return std::nullopt;
    const qsizetype apres = debut + ouvrant.size();
    const qsizetype fin = texte.indexOf(fermant, apres);
    if (fin < 0)
        return std::nullopt;
    QString valeur = texte.mid(apres, fin - apres).trimmed();
    if (valeur.isEmpty() || tt::text::graphemeCount(valeur) > kLongueurMax)
        return std::nullopt;
    valeur.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return tt::text::nfc(valeur);
}

} // namespace

std::optional<Noms> identiteDansEntete(const QByteArray& entete)
{
    if (entete.isEmpty())
        return std::nullopt;
    // Invalid sequences become U+FFFD; the header is text inside binary data.
    const QString texte = QString::fromUtf8(entete.left(kTailleEntete));
    const std::optional<QString> nom = texteElement(texte, QStringLiteral("Name"));
    if (!nom)
        return std::nullopt;
    return Noms{texteElement(texte, QStringLiteral("Company")).value_or(QString()), *nom};
}

std::optional<Noms> identite(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray entete = f.read(kTailleEntete);
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return identiteDansEntete(entete);
}

QString dossierSupport()
{
    return tt::homePath(QStringLiteral("Library/Application Support/TesmoraTemplate"));
}

QString fichierFiches()
{
    return tt::joinPath(dossierSupport(), QStringLiteral("fiches-banques.json"));
}

void enregistrerFiches(const Fiches& fiches)
{
    QJsonObject objet;
    for (auto it = fiches.cbegin(); it != fiches.cend(); ++it)
        objet.insert(it.key(), QJsonArray{it->editeur, it->banque});
    if (const tt::FileResult r = tt::JsonFile::write(fichierFiches(), objet, tt::JsonFile::Style::Compact); !r)
        qWarning("Bank sheets not written: %s", qUtf8Printable(r.text()));
}

Fiches chargerFiches()
{
    QFile f(fichierFiches());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError erreur{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &erreur);
    if (erreur.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    // Every value must be an array of texts; those of exactly two texts are kept.
    const QJsonObject objet = doc.object();
    Fiches out;
    for (auto it = objet.begin(); it != objet.end(); ++it) {
        if (!it.value().isArray())
            return {};
        const QJsonArray a = it.value().toArray();
        if (!std::all_of(a.begin(), a.end(), [](const QJsonValue& v) { return v.isString(); }))
            return {};
        if (a.size() == 2)
            out.insert(it.key(), Noms{tt::text::nfc(a.at(0).toString()), tt::text::nfc(a.at(1).toString())});
    }
    return out;
}

} // namespace Disques
