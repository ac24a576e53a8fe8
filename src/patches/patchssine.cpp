/*
 * Builds SINE Player patches by handing the "VK SINE" reference bundle to
 * ModelesKontakt::fabriquer, with a hook that rewrites the player's JSON state inside the strip.
 * fabriquer checks the reference, the "sine:" identifier and the destination before anything is
 * written, and every failure becomes an Erreur whose case picks a translated text. remplacerEtat
 * does the JSON edit through Synthes::remplacerEtat and turns an unexpected state into nothing.
 */
#include "patches/patchssine.h"

#include "patches/modeleskontakt.h"
#include "patches/synthes.h"

#include "library/bibliotheque.h"

#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace PatchsSINE {

namespace {

QString texteErreur(Erreur::Cas cas)
{
    switch (cas) {
    case Erreur::Cas::reference:
        return ::tr("patch « VK SINE » introuvable : créez-le une fois (voir Réglages › Préparer SINE)");
    case Erreur::Cas::format:
        return ::tr("le patch « VK SINE » ne contient pas de SINE Player");
    case Erreur::Cas::identifiant:
        return ::tr("numéro d’instrument SINE inconnu");
    case Erreur::Cas::destination:
        return ::tr("emplacement du patch hors du dossier des patchs de Logic");
    }
    // Reached only for a value outside the enum's cases.
    return {};
}

const QString kPrefixe = QStringLiteral("sine:");

// Thrown by the state edit when the player state is not what SINE Player writes.
struct EtatInattendu {};

} // namespace

Erreur::Erreur(Cas cas)
    : ErreurTexte(texteErreur(cas))
    , m_cas(cas)
{
}

std::optional<QString> reference()
{
    return ModelesKontakt::chercher(Bibliotheque::racineLogic(), nomReference + QStringLiteral(".patch"));
}

QString destination(const Patch& patch)
{
    QString chemin = tt::joinPath(Bibliotheque::racineLogic(),
                                  Synthes::propre(patch.vendor.isEmpty() ? QStringLiteral("Orchestral Tools") : patch.vendor));
    if (!patch.bank.isEmpty())
        chemin = tt::joinPath(chemin, Synthes::propre(patch.bank));
    return tt::joinPath(chemin, Synthes::propre(patch.name) + QStringLiteral(".patch"));
}

QString fabriquer(const Patch& patch, const std::optional<QString>& ref)
{
    const std::optional<QString> source = ref ? ref : reference();
    if (!source)
        throw Erreur(Erreur::Cas::reference);
    // Refuses an instrument without the prefix or with nothing after it: "sine:abc" gives the id
    // "abc", while "sine:" alone is refused.
    if (!patch.instrument.startsWith(kPrefixe) || patch.instrument.size() == kPrefixe.size())
        throw Erreur(Erreur::Cas::identifiant);
    const QString id = patch.instrument.mid(kPrefixe.size());
    const QString vers = destination(patch);
    // Checked here, before the copy, so a link leading out of Logic's folder is refused before
    // anything is written or moved aside.
    if (!tt::isInside(vers, Bibliotheque::racineLogic()))
        throw Erreur(Erreur::Cas::destination);
    // A patch without a family takes orchestre_non_classe's colour and icon.
    const QString famille = patch.family.isEmpty() ? QStringLiteral("orchestre_non_classe") : patch.family;

    // The hook throws Erreur(format) when the state cannot be rewritten, and that passes out of
    // ModelesKontakt::fabriquer before anything reaches the disk.
    const bool ecrit = ModelesKontakt::fabriquer(*source, vers, patch.name, famille, [&](QByteArray& cst, QVariantMap&) {
        std::optional<QByteArray> nouveau = remplacerEtat(cst, id, patch.name);
        if (!nouveau)
            throw Erreur(Erreur::Cas::format);
        cst = std::move(*nouveau);
    });
    // A plain false answer, from an unreadable reference or a failed copy, is reported as format
    // too.
    if (!ecrit)
        throw Erreur(Erreur::Cas::format);
    return vers;
}

std::optional<QByteArray> remplacerEtat(const QByteArray& cst, const QString& id, const QString& titre)
{
    const auto editer = [&](QVariantMap& etat) {
        const QVariant juce = etat.value(QStringLiteral("jucePluginState"));
        if (juce.typeId() != QMetaType::QByteArray)
            throw EtatInattendu{};
        // The text is cut after its last closing brace, so any bytes after the JSON object are
        // dropped before parsing.
        const QString texte = QString::fromUtf8(juce.toByteArray());
        const qsizetype fin = texte.lastIndexOf(u'}');
        if (fin < 0)
            throw EtatInattendu{};
        const QJsonDocument doc = QJsonDocument::fromJson(texte.left(fin + 1).toUtf8());
        if (!doc.isObject())
            throw EtatInattendu{};
        QJsonObject json = doc.object();
        // Both indexes are strings, not numbers.
        json.insert(QStringLiteral("selectedEntry"), QJsonObject{{QStringLiteral("instrumentIndex"), QStringLiteral("0")},
                                                                 {QStringLiteral("articulationIndex"), QStringLiteral("0")}});
        const QJsonObject instrument{
            {QStringLiteral("instanceId"), QUuid::createUuid().toString(QUuid::WithoutBraces).toLower()},
            {QStringLiteral("id"), tt::text::nfc(id)},
            {QStringLiteral("title"), tt::text::nfc(titre)},
            {QStringLiteral("midiChannel"), QStringLiteral("1")},
        };
        json.insert(QStringLiteral("instruments"), QJsonArray{instrument});
        QByteArray sortie = QJsonDocument(json).toJson(QJsonDocument::Indented);
        // Trailing newlines are trimmed and exactly one is added back, whatever toJson ends with.
        while (sortie.endsWith('\n'))
            sortie.chop(1);
        etat.insert(QStringLiteral("jucePluginState"), sortie + '\n');
    };
    // Only EtatInattendu is caught here; any other exception from Synthes::remplacerEtat passes on
    // to the caller.
    try {
        return Synthes::remplacerEtat(cst, editer);
    } catch (const EtatInattendu&) {
        return std::nullopt;
    }
}

} // namespace PatchsSINE
