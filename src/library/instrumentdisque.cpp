/*
 * Gives InstrumentDisque its equality, hash and JSON form. Equality compares the texts with
 * text::equal plus the fingerprint flag, and the hash combines the NFC form of each text.
 * versJson() and depuisJson() map one record to and from a QJsonObject; depuisJson() rejects any
 * field of the wrong type. encoder() writes a whole list as compact JSON bytes by hand with the
 * same seven keys, and decoder() reads such bytes back through QJsonDocument, failing as a whole
 * when any element does not fit.
 */
#include "library/instrumentdisque.h"

#include "platform/text.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

using tt::text::equal;
using tt::text::nfc;

bool operator==(const InstrumentDisque& a, const InstrumentDisque& b)
{
    return a.empreinte == b.empreinte && equal(a.chemin, b.chemin) && equal(a.lecteur, b.lecteur)
        && equal(a.editeur, b.editeur) && equal(a.banque, b.banque) && equal(a.nom, b.nom)
        && equal(a.famille, b.famille);
}

// Each text is hashed in NFC, so records whose texts differ only in Unicode normalization get the
// same hash.
size_t qHash(const InstrumentDisque& i, size_t seed)
{
    QtPrivate::QHashCombine combine;
    for (const QString* s : {&i.chemin, &i.lecteur, &i.editeur, &i.banque, &i.nom, &i.famille})
        seed = combine(seed, nfc(*s));
    return combine(seed, i.empreinte);
}

namespace Disques {

namespace {

const QString kChemin = QStringLiteral("chemin");
const QString kLecteur = QStringLiteral("lecteur");
const QString kEditeur = QStringLiteral("editeur");
const QString kBanque = QStringLiteral("banque");
const QString kNom = QStringLiteral("nom");
const QString kFamille = QStringLiteral("famille");
const QString kEmpreinte = QStringLiteral("empreinte");

// A JSON string literal: quotes, backslashes and control characters escaped.
void ajouterTexte(QByteArray& out, const QString& s)
{
    out += '"';
    // Works on UTF-8 bytes. Every byte of a multi-byte character is 0x80 or above and is copied as
    // is, so only ASCII quotes, backslashes and control bytes are ever escaped.
    const QByteArray utf8 = s.toUtf8();
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void ajouterCle(QByteArray& out, const char* cle, const QString& valeur)
{
    // The key is copied without escaping; encoder() passes only fixed ASCII keys.
    out += '"';
    out += cle;
    out += "\":";
    ajouterTexte(out, valeur);
}

} // namespace

QJsonObject versJson(const InstrumentDisque& i)
{
    return QJsonObject{{kChemin, i.chemin}, {kLecteur, i.lecteur}, {kEditeur, i.editeur}, {kBanque, i.banque},
                       {kNom, i.nom},       {kFamille, i.famille}, {kEmpreinte, i.empreinte}};
}

std::optional<InstrumentDisque> depuisJson(const QJsonObject& o)
{
    const QJsonValue chemin = o.value(kChemin);
    const QJsonValue lecteur = o.value(kLecteur);
    const QJsonValue editeur = o.value(kEditeur);
    const QJsonValue banque = o.value(kBanque);
    const QJsonValue nom = o.value(kNom);
    const QJsonValue famille = o.value(kFamille);
    const QJsonValue empreinte = o.value(kEmpreinte);
    if (!chemin.isString() || !lecteur.isString() || !editeur.isString() || !banque.isString() || !nom.isString()
        || !famille.isString() || !empreinte.isBool())
        return std::nullopt;
    // chemin is kept exactly as stored, while the other texts go to NFC.
    return InstrumentDisque{chemin.toString(),      nfc(lecteur.toString()), nfc(editeur.toString()),
                            nfc(banque.toString()), nfc(nom.toString()),     nfc(famille.toString()),
                            empreinte.toBool()};
}

QByteArray encoder(const QList<InstrumentDisque>& instruments)
{
    QByteArray out;
    // About 160 bytes per instrument plus the two brackets are reserved up front to limit
    // regrowth; the estimate only sizes the buffer.
    out.reserve(instruments.size() * 160 + 2);
    out += '[';
    bool premier = true;
    for (const InstrumentDisque& i : instruments) {
        if (!premier)
            out += ',';
        premier = false;
        out += '{';
        ajouterCle(out, "chemin", i.chemin);
        out += ',';
        ajouterCle(out, "lecteur", i.lecteur);
        out += ',';
        ajouterCle(out, "editeur", i.editeur);
        out += ',';
        ajouterCle(out, "banque", i.banque);
        out += ',';
        ajouterCle(out, "nom", i.nom);
        out += ',';
        ajouterCle(out, "famille", i.famille);
        // The flag is written as a bare true or false and closes the object; an empty list encodes
        // as [].
        out += i.empreinte ? ",\"empreinte\":true}" : ",\"empreinte\":false}";
    }
    out += ']';
    return out;
}

std::optional<QList<InstrumentDisque>> decoder(const QByteArray& json)
{
    QJsonParseError erreur{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erreur);
    // A parse error, or a top-level value other than an array, gives no list.
    if (erreur.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    const QJsonArray tableau = doc.array();
    QList<InstrumentDisque> out;
    out.reserve(tableau.size());
    for (const QJsonValue& v : tableau) {
        // One element that is not an object, or that lacks a field of the right type, rejects the
        // whole input rather than just that element. An empty array gives an empty list.
        if (!v.isObject())
            return std::nullopt;
        std::optional<InstrumentDisque> i = depuisJson(v.toObject());
        if (!i)
            return std::nullopt;
        out.append(std::move(*i));
    }
    return out;
}

} // namespace Disques
