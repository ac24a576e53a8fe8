#pragma once

// The plug-in chunks a fingerprint inserts into a channel strip, prepared from the
// application's resources (folder "empreinte"): a Gain plug-in set to the measured
// gain, and a Scripter plug-in carrying the gain, the corrections of articulations
// 1 to 64 and a script made from the channel's articulation set.
//
// The resources are chunks of our own making (see resources/README.md):
//   bloc-gain.bin      a "UCuA" chunk of at least 288 bytes: the gain (float, dB)
//                      at 236 and 252, the plug-in instance's UUID at 272..287;
//   bloc-scripter.bin  a "UCuA" chunk of at least 576 bytes: the gain at 316, the
//                      64 corrections at 320, 324, … 572, then a "TSCS" block and a
//                      "TSDE" block (tag, u32 length = 8 + data, data = a binary
//                      property list whose root is the script text); the u32 at 28
//                      is the total length − 36, those at 188 and 208 the total
//                      length − 228;
//   script-modele.js   the script, with the placeholders __TABLE__, __KS__, __CCS__.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace Empreinte {

// The Gain chunk with the gain written in and a fresh instance UUID; nothing when
// the resource is missing or too short.
std::optional<QByteArray> blocGain(double gainDb);

// The Scripter chunk with the gain and the corrections (articulation id → dB; ids
// outside 1..64 are not written) and, when given, the script in place of the
// resource's; nothing when the resource is missing, too short, or its script
// blocks are not where they should be.
std::optional<QByteArray> blocScripter(const QMap<qint64, double>& articulations, const std::optional<QString>& script,
                                       double gainDb);

// The Scripter script for an articulation set (the property list of a Logic
// articulation-set file): the template with __TABLE__ (output signature →
// articulation number), __KS__ (key-switch notes) and __CCS__ (controllers) replaced
// by compact JSON objects. An unreadable template gives the empty text.
QString script(const QVariantMap& jeu);

} // namespace Empreinte
