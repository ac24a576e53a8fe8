#pragma once

// One instrument found on disk: a Kontakt instrument, a SINE Player instrument or
// a Spitfire instrument, with the names the disk scan gave it. The disk index
// ("disques.json") is a JSON array of these records.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct InstrumentDisque {
    QString chemin;  // the instrument's path or key ("sine:" then the identifier for SINE Player); its identity
    QString lecteur; // the player: "Kontakt", "SINE", "Spitfire"
    QString editeur; // vendor, as the naming pass left it
    QString banque;  // bank
    QString nom;     // instrument name
    QString famille; // family key, or empty
    bool empreinte = false; // a fingerprint is known

    // All seven fields equal, texts under canonical equivalence.
    friend bool operator==(const InstrumentDisque& a, const InstrumentDisque& b);
};

// Combines the seven fields in order (texts in canonical composition), the Boolean last.
size_t qHash(const InstrumentDisque& instrument, size_t seed = 0);

namespace Disques {

// The record as a JSON object of exactly seven keys.
QJsonObject versJson(const InstrumentDisque& instrument);
// A record read strictly: all seven keys, six texts and one Boolean; other keys are
// ignored. Nothing when a key is missing, null or of another type. Texts come back
// in canonical composition, except the path, which is kept as written.
std::optional<InstrumentDisque> depuisJson(const QJsonObject& objet);

// A list as the compact text of a JSON array, each object's keys in field order.
QByteArray encoder(const QList<InstrumentDisque>& instruments);
// An array of records; nothing when the text is not a JSON array or when one of its
// elements does not read.
std::optional<QList<InstrumentDisque>> decoder(const QByteArray& json);

} // namespace Disques
