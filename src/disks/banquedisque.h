#pragma once

// One bank of disk instruments: one library of one vendor for one player. Banks
// are never stored; Disques::banques() makes them from a list of instruments
// whenever a view or a message needs them.

#include "library/instrumentdisque.h"

#include <QList>
#include <QString>
#include <QStringList>

struct BanqueDisque {
    QString lecteur;
    QString editeur;
    QString banque;
    QList<InstrumentDisque> instruments; // never empty

    // lecteur, tab, editeur, tab, banque: the bank's identity in lists and ticks.
    QString id() const;
    // The distinct non-empty families of the instruments, the most frequent first;
    // equal counts in the order the families first appear.
    QStringList familles() const;
    // How many instruments have a fingerprint.
    qsizetype avecEmpreinte() const;

    // Names equal (canonical equivalence) and instruments equal one by one, in order.
    friend bool operator==(const BanqueDisque& a, const BanqueDisque& b);
};

// The three names, then the instrument count and each instrument in order.
size_t qHash(const BanqueDisque& banque, size_t seed = 0);
