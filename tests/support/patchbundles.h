#pragma once

// Builders of patch bundles and of the fakes of the library's neighbouring
// services, for the library's tests (header only: only they include it).

#include "library/classeur.h"
#include "library/patch.h"
#include "library/services.h"
#include "platform/plist.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

namespace tt::test {

// A data.plist with one channel per icon value (an invalid QVariant leaves the
// channel without "Track_icon").
inline QVariantMap canaux(const QVariantList& icones)
{
    QVariantList liste;
    for (const QVariant& icone : icones) {
        QVariantMap canal{{QStringLiteral("Name"), QStringLiteral("Inst 1")}};
        if (icone.isValid())
            canal.insert(QStringLiteral("Track_icon"), icone);
        liste.append(canal);
    }
    return {{QStringLiteral("channels"), liste}};
}

// The track icon value Logic stores for a family.
inline qint64 iconeDe(const QString& famille)
{
    return Classeur::icone(famille);
}

// Creates the bundle folder at root/relative; data.plist is written when given,
// "#Root.cst" when cst is not null.
inline QString bundle(const QString& racine, const QString& relatif, const QVariant& plist = {},
                      Plist::Format format = Plist::Format::Xml, const QByteArray& cst = {})
{
    const QString chemin = joinPath(racine, relatif);
    QDir().mkpath(chemin);
    if (plist.isValid())
        Plist::writeFile(joinPath(chemin, QStringLiteral("data.plist")), plist, format);
    if (!cst.isNull()) {
        QFile f(joinPath(chemin, QStringLiteral("#Root.cst")));
        if (f.open(QIODevice::WriteOnly))
            f.write(cst);
    }
    return chemin;
}

// The names of the entries, in order.
inline QStringList noms(const QList<Patch>& patches)
{
    QStringList out;
    for (const Patch& p : patches)
        out << p.name;
    return out;
}

inline QSet<QString> lignes(const QString& texte)
{
    const QStringList l = texte.split(u'\n', Qt::SkipEmptyParts);
    return QSet<QString>(l.cbegin(), l.cend());
}

// A disk index and fingerprint files held in memory.
struct IndexDisquesFaux final : IIndexDisques {
    QList<InstrumentDisque> instruments;
    Disques::ClesEmpreintes cles;
    QList<InstrumentDisque> charger() const override { return instruments; }
    Disques::ClesEmpreintes clesEmpreintes() const override { return cles; }
};

// Installs a service for the life of a scope, then puts back what was there.
template <typename I>
struct Installe {
    explicit Installe(I* service) { m_scope.install<I>(*service); }

private:
    ScopedServices m_scope;
};
using InstalleIndex = Installe<IIndexDisques>;
using InstalleModeles = Installe<IModelesKontakt>;
using InstalleApplications = Installe<IApplicationsLogic>;

} // namespace tt::test
