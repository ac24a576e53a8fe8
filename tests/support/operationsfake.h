#pragma once

// A stand-in for the builder's operations on Logic's tracks and stacks: it records
// every call, with the builder's headerParent and sansCache as they stood at that
// moment, and answers as the test scripts it (by default every operation works).
//
//   LogicBuilder b;
//   test::OperationsEnregistrees ops(b);
//   ops.piste = [](const Patch& p) { return p.name != "Cassé"; };
//   ops.pendant = [&](const auto& appel) { if (appel.op == "createStack") b.requestStop(); };
//   BuildRun(b, ops).run(...);
//   EXPECT_EQ(ops.textes(), (QStringList{"selectLastTrack(true)", ...}));
//
// Like the real header reads, every read of the track headers (visibleHeaders,
// basculerPile, findBlockScrolling, ensureVisible) leaves the track list's element
// in the builder's headerParent, so that a test sees where the run clears it.

#include "builder/operations.h"

#include "automation/logicbuilder.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tt::test {

class OperationsEnregistrees final : public Builder::IOperations {
public:
    using Header = Builder::Header;

    // One call: the operation, its arguments as texts, and the builder's header
    // cache when it came.
    struct Appel {
        QString op;
        QStringList args;
        bool headerParent = false;  // the builder's headerParent was set
        bool sansCache = false;
        qint64 atMs = 0;            // virtual time

        // "op(arg, arg)".
        QString texte() const;
        friend bool operator==(const Appel& a, const Appel& b)
        {
            return a.op == b.op && a.args == b.args && a.headerParent == b.headerParent && a.sansCache == b.sansCache;
        }
    };

    explicit OperationsEnregistrees(LogicBuilder& builder);

    // ---- Answers; each may be replaced by the test.
    // createTrack and creerKontakt: whether the track was made.
    std::function<bool(const Patch&)> piste = [](const Patch&) { return true; };
    std::function<bool(const Patch&)> kontakt = [](const Patch&) { return true; };
    // The Track Stacks already in the project, by name (basculerPile finds these).
    QStringList pilesPresentes;
    // The headers shown before the stems import.
    QStringList visibles;
    // findBlockScrolling: by default a block of consecutive headers bearing the names.
    std::function<std::optional<QList<Header>>(const QStringList& noms)> bloc;
    // createStack: whether the stack was made, by its label.
    std::function<bool(const QString& label)> pile = [](const QString&) { return true; };
    // rangerDansFamille: whether the stack landed in its family.
    std::function<bool(const QString& pile)> rangee = [](const QString&) { return true; };
    // importTemplate: whether the import went through.
    std::function<bool(const QString& modele)> import = [](const QString&) { return true; };
    // Called at the start of every call, once it is recorded: may throw, ask the
    // builder to stop, or change the simulated Logic.
    std::function<void(const Appel&)> pendant;

    // ---- What was called.
    QList<Appel> appels() const;
    // Each call as "op(arg, arg)", in order.
    QStringList textes() const;
    // The calls of one operation.
    QList<Appel> appelsDe(const QString& op) const;
    // The keep filter of the last importTemplate.
    Builder::FiltreImport filtre() const;

    // Headers bearing these names, numbered from first.
    static QList<Header> entetes(const QStringList& noms, qint64 first = 1);

    bool createTrack(const Patch& patch, bool enDouble, bool discret) override;
    bool creerKontakt(const Patch& patch) override;
    void libererPisteKontakt() override;
    void supprimerPistesVides(const QStringList& noms) override;
    void selectLastTrack(bool avantStems) override;
    QList<Header> visibleHeaders() override;
    std::optional<Header> basculerPile(const QString& nom, bool ouvrir) override;
    void clickHeader(const Header& header, quint64 flags) override;
    std::optional<QList<Header>> findBlockScrolling(const QStringList& noms) override;
    QList<Header> ensureVisible(const QList<Header>& bloc, const QStringList& noms) override;
    bool createStack(const QList<Header>& bloc, const QString& label, std::optional<int> bus, bool dossier) override;
    bool rangerDansFamille(const QString& pile, const QString& famille) override;
    void groupStems() override;
    bool importTemplate(const QString& modele, const Builder::FiltreImport& keep) override;
    void traduireStems() override;

private:
    // Records the call, then runs pendant.
    void appel(const QString& op, const QStringList& args);
    // What a header read leaves in the builder.
    void lu();

    LogicBuilder& m_b;
    tt::AxElement m_liste;   // the track list's element
    mutable std::mutex m_mutex;
    QList<Appel> m_appels;
    Builder::FiltreImport m_filtre;
    qint64 m_numero = 1;
};

} // namespace tt::test
