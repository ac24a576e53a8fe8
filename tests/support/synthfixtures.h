#pragma once

// The reference patches of the synth players, made from the layouts the synth
// patch writer relies on, and small builders of the players' state parts.
//
// Each reference is a patch whose strip holds the player's Audio Unit as a plug-in
// state chunk; its state dictionary carries the keys the player's rule edits. The
// copies under resources/Synthes are the output of
// `tt_ressources_synthes <resources folder>`; a test checks that they stay equal.

#include "support/pluginfixtures.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace tt::test::synthes {

struct Reference {
    QString nom;         // "REF SERUM" ...
    QVariantMap etat;    // the Audio Unit state dictionary
    plugins::StateSpec spec; // the identity in the chunk header
};

// The eleven players' reference patches (ten distinct: Pigments and the other
// Arturia instruments share one), in the players' order.
const QList<Reference>& references();
const Reference& reference(const QString& nom);

// The NKS reference patch ("REF NKS"): a JUCE instrument whose state, name,
// identity and "data" the NKS patch writer replaces.
const Reference& referenceNks();

// The strip bytes ("#Root.cst") of a reference.
QByteArray cst(const Reference& reference);

// Writes a reference bundle "<folder>/<nom>.patch"; returns its path.
QString ecrire(const QString& folder, const Reference& reference);

// Writes every reference, and the NKS one, under "<resources>/Synthes"; answers
// whether all were written.
bool writeResources(const QString& resources);

// The relative paths of the files writeResources() makes.
QStringList resourceFiles();

// ---- Parts of the players' states ------------------------------------------------

// A compressed integer and a small encoded node of the value-tree stream, written
// independently of the program's encoder.
QByteArray vtCint(quint64 v);
struct VtProp {
    QByteArray nom;
    QByteArray valeur; // type byte + payload
};
QByteArray vtNode(const QByteArray& type, const QList<VtProp>& props, const QList<QByteArray>& enfants = {});
QByteArray vtInt(qint32 v);
QByteArray vtDouble(double v);
QByteArray vtText(const QByteArray& t);
QByteArray vtBool(bool v);

// An Engine Player state: "eaep", length, 1000 and 8 zero bytes, the instrument
// block (tag + n + bytes), "strn" + k + content, then the tail.
QByteArray engineState(const QByteArray& inst, const QByteArray& strn, const QByteArray& queue);

// A Toontrack "Configs" container holding the given sections in order.
QByteArray configsTTFS(const QList<QPair<QByteArray, QByteArray>>& sections);

} // namespace tt::test::synthes
