#pragma once

// The readers and writers of this program behind the quick-patches controller's
// seam (quickpatches/services.h); App::Cablage installs it. The hosted Kontakt is
// the one the window state's runs use (tt::kontaktIntegre()), the batch resave
// the Kontakt batch resaver (kontakt/batchresaver.h).

#include "quickpatches/services.h"

namespace App {

class ServicesRapides final : public tt::IServicesRapides {
public:
    bool installe(Synthes::Lecteur lecteur) override;
    QList<Synthes::Preset> presets(Synthes::Lecteur lecteur) override;
    QString destination(Synthes::Lecteur lecteur, const Synthes::Preset& preset) override;
    qint64 nouveaux(Synthes::Lecteur lecteur, const QList<Synthes::Preset>& presets) override;
    Synthes::Bilan creer(Synthes::Lecteur lecteur, const QList<Synthes::Preset>& presets,
                         const Progression& progression) override;
    std::optional<QString> referenceSine() override;
    std::optional<QString> fabriquerSine(const Patch& patch, const std::optional<QString>& reference) override;
    QList<NKS::Banque> detecterNKS() override;
    qint64 nouveauxNKS(const NKS::Banque& banque) override;
    Synthes::Bilan creerNKS(const NKS::Banque& banque, const Progression& progression) override;
    std::function<bool(const QString&)> indexPatches() override;
    KontaktRapide::Tri trierKontakt(const QList<InstrumentDisque>& instruments, const Progression& progression) override;
    CreateurKontakt preparerKontakt() override;
    std::optional<QString> findKontakt() override;
    bool kontaktIntegreDisponible() override;
    void lotIntegre(const QList<Patch>& patches, std::function<void(const QString&)> log, Etape etape,
                    std::function<void(const tt::LotIntegre&)> fin) override;
    QMap<QString, ResaveJob> prepare(const QList<ResaveItem>& items) override;
    std::unique_ptr<tt::IReenregistreur> reenregistreur(const tt::CancelToken& annulation) override;
};

} // namespace App
