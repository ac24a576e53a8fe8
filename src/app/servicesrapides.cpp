/*
 * Connects the quick-patches controller's service interface to the program's readers and writers.
 * Most methods forward to one function of the synth, SINE, NKS, patch-index, Kontakt or
 * batch-resaver code. A few change shape on the way: fabriquerSine turns a thrown run error into
 * its text, indexPatches and preparerKontakt build their data once and capture it in a closure for
 * repeated calls, lotIntegre repacks the hosted Kontakt's result, and reenregistreur wraps a new
 * batch resaver for each run with its cancel token.
 */
#include "app/servicesrapides.h"

#include "state/services.h"

#include "kontakt/batchresaver.h"
#include "patches/creationsynthes.h"
#include "patches/patchssine.h"
#include "readers/gabaritkontakt.h"
#include "readers/indexpatches.h"
#include "readers/nksbanques.h"
#include "readers/nkspatches.h"
#include "readers/presetssynthes.h"

#include <memory>

namespace App {

bool ServicesRapides::installe(Synthes::Lecteur lecteur)
{
    // Installed means the component lookup found something; the component itself is dropped.
    return Synthes::composant(lecteur).has_value();
}

QList<Synthes::Preset> ServicesRapides::presets(Synthes::Lecteur lecteur)
{
    return Synthes::presets(lecteur);
}

QString ServicesRapides::destination(Synthes::Lecteur lecteur, const Synthes::Preset& preset)
{
    return Synthes::destination(lecteur, preset);
}

qint64 ServicesRapides::nouveaux(Synthes::Lecteur lecteur, const QList<Synthes::Preset>& presets)
{
    return Synthes::nouveaux(lecteur, presets);
}

Synthes::Bilan ServicesRapides::creer(Synthes::Lecteur lecteur, const QList<Synthes::Preset>& presets,
                                      const Progression& progression)
{
    return Synthes::creer(lecteur, presets, progression);
}

std::optional<QString> ServicesRapides::referenceSine()
{
    return PatchsSINE::reference();
}

std::optional<QString> ServicesRapides::fabriquerSine(const Patch& patch, const std::optional<QString>& reference)
{
    // No value means the patch was made; a tt::RunError becomes its user-facing description, and
    // any other exception passes through uncaught.
    try {
        PatchsSINE::fabriquer(patch, reference);
        return std::nullopt;
    } catch (const tt::RunError& e) {
        return e.description();
    }
}

QList<NKS::Banque> ServicesRapides::detecterNKS()
{
    return NKS::detecter();
}

qint64 ServicesRapides::nouveauxNKS(const NKS::Banque& banque)
{
    return NKS::nouveaux(banque);
}

Synthes::Bilan ServicesRapides::creerNKS(const NKS::Banque& banque, const Progression& progression)
{
    return NKS::creer(banque, progression);
}

std::function<bool(const QString&)> ServicesRapides::indexPatches()
{
    // The index is built once here and shared, so the returned predicate can be copied and called
    // for many names without rebuilding it.
    const auto index = std::make_shared<const IndexPatches::Index>(IndexPatches::construire());
    return [index](const QString& nom) { return IndexPatches::contient(*index, nom); };
}

KontaktRapide::Tri ServicesRapides::trierKontakt(const QList<InstrumentDisque>& instruments, const Progression& progression)
{
    return KontaktRapide::tri(instruments, progression);
}

tt::IServicesRapides::CreateurKontakt ServicesRapides::preparerKontakt()
{
    // The template is read once per preparation, and every instrument created through the returned
    // function uses that same template.
    const auto gabarit = std::make_shared<const KontaktRapide::Gabarit>(KontaktRapide::gabarit());
    return [gabarit](const InstrumentDisque& instrument, const QString& editeur, const std::optional<QString>& source) {
        return KontaktRapide::creer(instrument, editeur, *gabarit, source);
    };
}

std::optional<QString> ServicesRapides::findKontakt()
{
    return BatchResaver::findKontakt();
}

bool ServicesRapides::kontaktIntegreDisponible()
{
    return tt::kontaktIntegre().disponible();
}

void ServicesRapides::lotIntegre(const QList<Patch>& patches, std::function<void(const QString&)> log, Etape etape,
                                 std::function<void(const tt::LotIntegre&)> fin)
{
    // Nothing on the page stops a batch once started: its cancellation is never used.
    tt::kontaktIntegre().lot(patches, std::move(log), std::move(etape), tt::CancelToken(),
                             [fin = std::move(fin)](const ResultatLot& r) {
                                 // An empty fin is allowed and the result is then dropped;
                                 // otherwise faits, deja, echecs and noms are copied into the
                                 // controller's type in that order.
                                 if (fin)
                                     fin(tt::LotIntegre{r.faits, r.deja, r.echecs, r.noms});
                             });
}

QMap<QString, ResaveJob> ServicesRapides::prepare(const QList<ResaveItem>& items)
{
    return BatchResaver::prepare(items);
}

namespace {

// The Kontakt batch resaver as the bot of one quick-patches run.
class Reenregistreur final : public tt::IReenregistreur {
public:
    // Each Reenregistreur owns its own BatchResaver, so the log and the token set on it belong to
    // one run only.
    explicit Reenregistreur(const tt::CancelToken& annulation) { m_bot.task = annulation; }
    void setLog(std::function<void(const QString&)> log) override { m_bot.log = std::move(log); }
    void launchKontakt(const QString& application) override { m_bot.launchKontakt(application); }
    void resave(const QString& folder, const QStringList& files) override { m_bot.resave(folder, files); }
    void quitKontakt() override { m_bot.quitKontakt(); }

private:
    BatchResaver m_bot;
};

} // namespace

std::unique_ptr<tt::IReenregistreur> ServicesRapides::reenregistreur(const tt::CancelToken& annulation)
{
    // A new resaver on every call; the caller owns it, and the bot lives exactly as long as the
    // returned pointer.
    return std::make_unique<Reenregistreur>(annulation);
}

} // namespace App
