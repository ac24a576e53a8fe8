#pragma once

// Helpers of the disk scan tests: records, a fingerprint source held in memory,
// and files written into the temporary home.

#include "library/instrumentdisque.h"
#include "library/services.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <ostream>

// Readable records in test failures.
inline void PrintTo(const InstrumentDisque& i, std::ostream* os)
{
    *os << "{" << i.chemin.toStdString() << " | " << i.lecteur.toStdString() << " | " << i.editeur.toStdString() << " | "
        << i.banque.toStdString() << " | " << i.nom.toStdString() << " | " << i.famille.toStdString() << " | "
        << (i.empreinte ? "empreinte" : "-") << "}";
}

namespace tt::test {

inline InstrumentDisque instrument(const QString& nom, const QString& banque = QStringLiteral("Strings"),
                                   const QString& editeur = QStringLiteral("Acme"),
                                   const QString& lecteur = QStringLiteral("Kontakt"),
                                   const QString& famille = QString(), bool empreinte = false)
{
    const QString chemin = lecteur == u"SINE" ? QStringLiteral("sine:") + nom
                                              : QStringLiteral("/Volumes/S/%1/%2/%3.nki").arg(editeur, banque, nom);
    return InstrumentDisque{chemin, lecteur, editeur, banque, nom, famille, empreinte};
}

// Fingerprint keys held in memory, installed for a scope.
struct EmpreintesFaux final : IIndexDisques {
    Disques::ClesEmpreintes cles;
    QList<InstrumentDisque> charger() const override { return {}; }
    Disques::ClesEmpreintes clesEmpreintes() const override { return cles; }
};

struct InstalleEmpreintes {
    explicit InstalleEmpreintes(IIndexDisques* s) { m_scope.install<IIndexDisques>(*s); }

private:
    ScopedServices m_scope;
};

// Creates a file with its folders; returns its path.
inline QString ecrire(const QString& chemin, const QByteArray& octets = QByteArray("x"))
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(octets);
    return chemin;
}

inline QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace tt::test
