#pragma once

// A made-up library cache, as a real patch folder gives it: n user patches over
// 40 vendors and 300 banks, with sub-folders. Shared by the loading and start-up
// benchmarks.

#include "library/bibliotheque.h"
#include "library/patchesapple.h"

#include <QString>
#include <QStringList>

namespace bench {

inline const QStringList& instruments()
{
    static const QStringList list{
        QStringLiteral("Violins"), QStringLiteral("Violas"), QStringLiteral("Cellos"), QStringLiteral("Basses"),
        QStringLiteral("Horns"), QStringLiteral("Trumpets"), QStringLiteral("Flûte"), QStringLiteral("Hautbois"),
        QStringLiteral("Clarinette"), QStringLiteral("Bassons"), QStringLiteral("Timbales"), QStringLiteral("Harpe"),
        QStringLiteral("Célesta"), QStringLiteral("Chœurs"), QStringLiteral("Mark-Tree"), QStringLiteral("Pad_Warm")};
    return list;
}

// The text of "bibliotheque.tsv" for n user patches.
inline QString cacheDe(int n)
{
    const QString racine = Bibliotheque::racineLogic();
    QStringList lignes;
    lignes.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString vendor = i % 10 == 0 ? QStringLiteral("Albion") : QStringLiteral("VENDOR_%1").arg(i % 40);
        const QString bank = QStringLiteral("Bank %1 Vol.%2").arg(i % 300).arg(i % 7);
        const QString name = QStringLiteral("%1 Legato %2").arg(instruments().at(i % instruments().size())).arg(i);
        const QString famille = PatchesApple::ordre().at(i % PatchesApple::ordre().size());
        const QString path = QStringLiteral("%1/%2/%3/0%4 Longs/%5.patch").arg(racine, vendor, bank).arg(i % 5).arg(name);
        lignes.append(QStringList{QStringLiteral("@@P"), path, vendor, bank, name, famille,
                                  QString::number(PatchesApple::rang(famille))}
                          .join(u'\t'));
    }
    return lignes.join(u'\n');
}

} // namespace bench
