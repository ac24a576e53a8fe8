#pragma once

// Builders of NKS preset files: a RIFF "NIKS" form with its chunks, each padded to
// an even size as RIFF wants, and presets made of the three chunks the reader uses.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace tt::test::nks {

// A RIFF form of type "NIKS" with the chunks in order (id, data). Each chunk gets
// its pad byte when its size is odd; the form size is the real one.
QByteArray fichier(const QList<QPair<QByteArray, QByteArray>>& chunks);

// A chunk's data: a 4-byte version (1) followed by the body.
QByteArray versionne(const QByteArray& corps);

// The state body of a JUCE plug-in in its VST form ("VC2!" and some state bytes).
QByteArray etatVC2(const QByteArray& suite = QByteArrayLiteral("<state/>"));
// The start of a VST 3 preset file (the reader looks only at its first four bytes).
QByteArray etatVST3(const QByteArray& suite = QByteArray(44, '\0'));

// A preset file of three chunks "NISI", "PLID" and "PCHK", each versioned; the
// maps are MessagePack bytes (see msgpackfixtures.h).
QByteArray preset(const QByteArray& nisi, const QByteArray& plid, const QByteArray& etat = etatVC2());

// A "PLID" map naming the plug-in by "VST.magic".
QByteArray plidMagic(quint32 magic);
// A "PLID" map naming a JUCE plug-in by "VST3.uid": ABCDEF01 9182FAEB maker plug-in.
QByteArray plidUid(quint32 fabricant, quint32 magic);

// A VST 3 preset file: "VST3", version 1, a class identifier of 32 '0'
// characters, the offset of its chunk list, the entries' data one after another,
// then the list ("List", the count, and per entry its id, offset and size).
QByteArray fichierVST3(const QList<QPair<QByteArray, QByteArray>>& entrees);

// The "NISI" map of an instrument preset: vendor, bank chain (the bank, then the
// category as sub-bank when it is not empty) and name.
QByteArray nisi(const QString& editeur, const QString& banque, const QString& categorie, const QString& nom);

// A four-character code as a number ("Acme" -> 0x41636D65).
quint32 code(const char quatre[5]);

} // namespace tt::test::nks
