#pragma once

// One bank of one vendor, as the views name it (the bank being renamed, a bank
// shown in a list). The same bank name under two vendors gives two values.

#include <QHash>
#include <QString>

struct BanqueRef {
    QString editeur;
    QString banque;

    friend bool operator==(const BanqueRef&, const BanqueRef&) = default;
};

inline size_t qHash(const BanqueRef& ref, size_t seed = 0)
{
    return qHashMulti(seed, ref.editeur, ref.banque);
}
