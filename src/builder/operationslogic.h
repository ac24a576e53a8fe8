#pragma once

// The builder's operations on the Logic that runs: each member acts through the
// run's LogicBuilder with the builder's own steps (new tracks, Kontakt tracks,
// chores on the track list, headers and blocks, Track Stacks, the "STEMS" folder,
// the stems template's import and the stems' names).
//
//   LogicBuilder b;              // its log, progress and task set by the run's owner
//   Builder::OperationsLogic operations(b);
//   BuildRun(b, operations).run(...);

#include "builder/operations.h"

class LogicBuilder;

namespace Builder {

class OperationsLogic final : public IOperations {
public:
    // The builder outlives the operations.
    explicit OperationsLogic(LogicBuilder& b)
        : m_b(b)
    {
    }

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
    bool importTemplate(const QString& modele, const FiltreImport& keep) override;
    void traduireStems() override;

private:
    LogicBuilder& m_b;
};

} // namespace Builder
