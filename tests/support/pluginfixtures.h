#pragma once

// Builders of the channel strips the patch writers edit: strips of the two known
// layouts, insert plug-in chunks, Audio Unit state chunks, reference patches
// holding one, and the fingerprint resources the application ships.
//
// The fingerprint resources (the Gain and Scripter chunks and the fingerprint
// file) are made here, from the byte layouts the writers rely on, and the copies
// under resources/ are the output of `tt_ressources_empreinte <resources folder>`;
// a test checks that they stay equal.

#include "platform/plist.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace tt::test::plugins {

// A strip chunk with the given body length (257 and 245 are the known layouts),
// format version `version` and recognisable body bytes; the panning bytes are
// Logic's defaults for a 245 strip, the slot words 0.
QByteArray strip(qint64 bodyLength, int version = 14);

// An insert plug-in chunk ("UCuA", marker 0xE0005) in `slot`, with `bodySize`
// recognisable body bytes.
QByteArray insert(int slot, qint64 bodySize = 64, quint8 seed = 0x5A);

struct StateSpec {
    QByteArray name = "Synth";     // name field, cut to 12 bytes
    quint32 manufacturer = 0x54455354; // "TEST"
    quint32 subtype = 0x53594E54;      // "SYNT"
    int slot = 0;                  // the instrument slot
    QByteArray filler = {};        // bytes after "</plist>" inside the state
    qint64 bodyLengthDelta = 0;    // added to the body length field (0: consistent)
};
// A plug-in state chunk: 172 body bytes, the state (the XML property list of
// `state`, then the filler) and 20 more bytes; state length and body length set.
QByteArray stateChunk(const QVariantMap& state, const StateSpec& spec = {});
// Same with the state text given as bytes.
QByteArray stateChunkRaw(const QByteArray& stateText, const StateSpec& spec = {});

// A SINE Player state: "jucePluginState" holding the JSON text, then `after`.
QVariantMap sineState(const QByteArray& json, const QByteArray& after = {});

// A reference patch bundle "<folder>/<name>.patch": a strip of format version 14
// followed by `pluginChunks`, and a data.plist whose channel 0 is `channel`
// (given the icon 4096 + 5 at both places and a UUID that also stands in the
// strip when the channel has none).
QString writeReference(const QString& folder, const QString& name, const QByteArray& pluginChunks,
                       QVariantMap channel = {}, tt::Plist::Format format = tt::Plist::Format::Binary);

// --- Reading what a writer left -------------------------------------------------

// Channel 0 of a bundle's "data.plist"; empty when it does not read.
QVariantMap channelOf(const QString& bundle);
// The property list of the first plug-in state in a bundle's "#Root.cst" (from
// "<?xml" to "</plist>"); empty when there is none.
QVariantMap pluginStateOf(const QString& bundle);
// Every entry under a folder, hidden ones included, relative to it, sorted.
QStringList everything(const QString& folder);

// --- Fingerprints ----------------------------------------------------------------

// One instrument of a fingerprint file.
struct Fingerprint {
    QString key;                    // "<bank>/<name>"
    std::optional<double> gainDb = {};
    QString articulationSet = {};   // file name, extension included; empty: none
    QMap<qint64, double> corrections = {};
};
// A fingerprint file listing them.
QByteArray fingerprintFile(const QList<Fingerprint>& instruments);

// --- The fingerprint resources -------------------------------------------------

QByteArray gainResource();
// The Scripter chunk, whose script blocks hold `script`.
QByteArray scripterResource(const QString& script = QStringLiteral("// TesmoraTemplate\n"));
QByteArray fingerprintFileResource();

// Writes the three generated resources under a resources folder ("empreintes.json"
// and "empreinte/bloc-gain.bin", "empreinte/bloc-scripter.bin"); with `withTemplate`
// also copies the script template of the source tree. Answers whether all were written.
bool writeResources(const QString& resources, bool withTemplate = true);

// The script template of the source tree.
QString templatePath();

} // namespace tt::test::plugins
