// The names of the project's instrument tracks, read from the mixer with only its
// instrument filter switched on; the filter buttons are put back as they were.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "platform/services.h"

#include <QSet>

using namespace tt;

namespace {

// The mixer's filter buttons, in Logic's three languages.
const QStringList& libellesFiltres()
{
    static const QStringList l{
        QStringLiteral("Audio"),  QStringLiteral("Instr"),      QStringLiteral("Inst"),       QStringLiteral("Inst."),
        QStringLiteral("Aux."),   QStringLiteral("Bus"),        QStringLiteral("Entrée"),     QStringLiteral("Sortie"),
        QStringLiteral("Maître/VCA"), QStringLiteral("MIDI"),   QStringLiteral("Input"),      QStringLiteral("Output"),
        QStringLiteral("Master/VCA"), QStringLiteral("Entrada"), QStringLiteral("Salida"),    QStringLiteral("Maestro/VCA"),
    };
    return l;
}

const QStringList& libellesInstrument()
{
    static const QStringList l{QStringLiteral("Instr"), QStringLiteral("Inst"), QStringLiteral("Inst.")};
    return l;
}

// Elements walked below the mixer when looking for the filter row.
constexpr int kBudgetFiltres = 600;

// A check box's state: on when its value is a number other than 0; none when the
// value is no number.
std::optional<bool> etat(const AxElement& bouton)
{
    const AxReply r = accessibility().attribute(bouton, QStringLiteral("AXValue"));
    if (r.status != AxStatus::Success)
        return std::nullopt;
    if (const double* d = std::get_if<double>(&r.value))
        return *d != 0;
    return std::nullopt;
}

struct Filtre {
    AxElement bouton;
    bool sauve = false;
};

} // namespace

std::optional<QSet<QString>> ProjectOrganizer::instrumentNames()
{
    openMixer(false);
    if (!mixer)
        return std::nullopt;

    QList<Filtre> filtres;
    axlecture::parcourir(
        mixer, kBudgetFiltres,
        [&filtres](const AxElement& e) {
            if (str(e, QStringLiteral("AXRole")) == QLatin1String("AXCheckBox")
                && libellesFiltres().contains(axlecture::label(e)))
                filtres << Filtre{e, false};
            return axlecture::Visite::Continuer;
        },
        axlecture::Ordre::DernierDAbord);

    const auto instrument = std::find_if(filtres.begin(), filtres.end(), [](const Filtre& f) {
        return libellesInstrument().contains(axlecture::label(f.bouton));
    });
    if (instrument == filtres.end()) {
        if (log)
            log(QStringLiteral("filtre « Instr » introuvable : toutes les pistes seront ouvertes"));
        return std::nullopt;
    }
    const AxElement boutonInstr = instrument->bouton;

    for (Filtre& f : filtres)
        f.sauve = etat(f.bouton).value_or(false);
    // The buttons back as they were found: on every way out, a cancellation or an
    // error included, so that the composer's mixer never stays filtered.
    const auto remettre = [&filtres] {
        for (const Filtre& f : filtres) {
            const std::optional<bool> maintenant = etat(f.bouton);
            if (maintenant ? *maintenant != f.sauve : f.sauve)
                accessibility().performAction(f.bouton, QStringLiteral("AXPress"));
        }
    };

    QStringList noms;
    try {
        for (const Filtre& f : filtres)
            if (f.sauve != (f.bouton == boutonInstr))
                accessibility().performAction(f.bouton, QStringLiteral("AXPress"));
        dormir(0.8);
        for (const AxElement& champ : stripNameFields(mixer))
            noms << str(champ, QStringLiteral("AXValue"));
    } catch (...) {
        remettre();
        throw;
    }
    remettre();
    dormir(0.4);
    if (log)
        log(QStringLiteral("pistes d’instrument (table de mixage, filtre Instr) : %1").arg(noms.size()));
    if (noms.isEmpty())
        return std::nullopt;
    return QSet<QString>(noms.begin(), noms.end());
}
