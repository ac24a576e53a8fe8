#pragma once

// What the tests of the browsing views share: entries made with the fields a test
// cares about, and a library reloaded from a cache of Logic patches (so that the
// vendor grouping, which reloads the library, shows its effect).

#include "fenetretest.h"

#include "state/etat.h"
#include "library/bibliotheque.h"
#include "library/patch.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace parcourir {

struct Champs {
    QString famille;
    qint64 rang = 99;
    QString groupe{};
    QString source = QStringLiteral("patch");
    bool empreinte = false;
    QString chemin{}; // default: made of vendor, bank and name
};

inline Patch entree(const QString& editeur, const QString& banque, const QString& nom, const Champs& c = {})
{
    const QString chemin = c.chemin.isEmpty()
                               ? QStringLiteral("/Patches/Instrument/%1/%2/%3.patch").arg(editeur, banque, nom)
                               : c.chemin;
    return Patch(chemin, editeur, banque, nom, c.famille, c.rang, c.groupe, c.source,
                 c.source == u"patch" ? QString() : chemin, c.empreinte);
}

// n patches of one bank, "<prefix> 1" … "<prefix> n".
inline QList<Patch> serie(const QString& editeur, const QString& banque, const QString& prefixe, int n,
                          const Champs& c = {})
{
    QList<Patch> out;
    for (int i = 1; i <= n; ++i)
        out << entree(editeur, banque, QStringLiteral("%1 %2").arg(prefixe).arg(i), c);
    return out;
}

inline QStringList noms(const QList<Patch>& patches)
{
    QStringList out;
    for (const Patch& p : patches)
        out << p.name;
    return out;
}

// The library of the window reloaded from a cache of Logic patches, one line per
// (vendor, bank, name, family).
inline void chargerCache(tt::test::TempHome& home, Etat& etat, const QList<QStringList>& lignes)
{
    QByteArray texte;
    for (const QStringList& l : lignes) {
        const QString chemin = QStringLiteral("/p/%1/%2/%3.patch").arg(l.at(0), l.at(1), l.at(2));
        texte += QStringLiteral("@@P\t%1\t%2\t%3\t%4\t%5\t0\n").arg(chemin, l.at(0), l.at(1), l.at(2), l.value(3)).toUtf8();
    }
    home.write(Bibliotheque::cache(), texte);
    etat.bib().recharger();
}

} // namespace parcourir
