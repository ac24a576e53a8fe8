/*
 * Gives each service accessor a fallback for when nothing is installed in the registry. Support
 * does nothing. Logos fetch nothing but still name a Logos folder under Dossiers::racine(). The
 * Kontakt source asks ModelesKontakt directly.
 */
#include "ui/services.h"

#include "library/dossiers.h"
#include "patches/modelesfamilles.h"
#include "platform/registry.h"
#include "platform/roots.h"

namespace tt {

namespace {

class SupportAbsent final : public ISupport {
public:
    void montrerAide() override {}
    void montrerAssistant() override {}
    void montrerAssistantSiNecessaire() override {}
    void proposerApplications() override {}
    void verifierMisesAJour(bool) override {}
    // fin is still called, with no path, so a caller waiting for it learns that no report was
    // written.
    void creerDiagnostic(const QStringList&, const std::optional<QString>&, FinDiagnostic fin) override
    {
        if (fin)
            fin(std::nullopt);
    }
};

class LogosAbsents final : public ILogos {
public:
    void completer(const QStringList&, bool) override {}
    QString dossier() const override { return joinPath(Dossiers::racine(), QStringLiteral("Logos")); }
};

class SourceKontaktPatches final : public ISourceKontakt {
public:
    std::optional<QString> source() const override { return ModelesKontakt::source(); }
};

} // namespace

ISupport& support()
{
    return service<ISupport, SupportAbsent>();
}

ILogos& logos()
{
    return service<ILogos, LogosAbsents>();
}

ISourceKontakt& sourceKontakt()
{
    return service<ISourceKontakt, SourceKontaktPatches>();
}

} // namespace tt
