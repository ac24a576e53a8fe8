#pragma once

// The one record by which the program speaks of a loadable instrument: a Logic
// patch bundle, or an instrument found on disk that has no patch yet.

#include "library/familles.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

struct Patch {
    QString path;          // identity: the bundle's path, or the disk instrument's path or key
    QString vendor;        // the vendor shown, resolved and cleaned
    QString bank;          // the bank shown (possibly a name the user gave it)
    QString name;          // the instrument or patch name shown
    QString family;        // a family key, or empty when not classified
    qint64 rank = 99;      // the family's place in the score order, 99 when none
    QString groupe;        // folders between bank and bundle, joined by " › "
    QString source = QStringLiteral("patch"); // "patch", or the player of a disk instrument
    QString instrument;    // a disk instrument's path or key
    bool empreinte = false; // a measured fingerprint is known for the name
    QString banqueOrigine; // the bank's name as found, when shown under another name

    Patch() = default;
    Patch(QString path, QString vendor, QString bank, QString name, QString family, qint64 rank,
          QString groupe = {}, QString source = QStringLiteral("patch"), QString instrument = {},
          bool empreinte = false, QString banqueOrigine = {});

    const QString& id() const { return path; }
    // A Logic patch bundle (source exactly "patch"), loadable at once.
    bool estPatch() const { return source == u"patch"; }

    // Every field is compared; texts under canonical equivalence.
    friend bool operator==(const Patch& a, const Patch& b);
};

// Texts and plain values only: lists move their entries as blocks of bytes.
Q_DECLARE_TYPEINFO(Patch, Q_RELOCATABLE_TYPE);

size_t qHash(const Patch& patch, size_t seed = 0);

template <>
struct std::hash<Patch> {
    size_t operator()(const Patch& p) const noexcept { return qHash(p); }
};

// One stem with its patches, in the order their tracks are to be made.
struct BuildGroup {
    Stem stem;
    QList<Patch> patches;
};
