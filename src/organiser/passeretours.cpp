// The tidy's effect-returns pass: a project without effect returns gets those of
// the effect-bus template, gathered on the effects stem "STEM FX"; a project that
// has returns keeps them as they are. Every refusal is a line of the log and a
// normal end; the driver decides what a failure leaves to check by hand.

#include "organiser/projectorganizer.h"

#include "automation/builderror.h"

#include <algorithm>

using namespace tt;

namespace {

// The template's own layout: its returns send to the effects stem's bus, which
// sends to the premaster's.
constexpr int kFxStemBus = 111;
constexpr int kPremasterBus = 255;
// Up to this many strips, buses 1 to 4 are told from the slot texts of one scan.
constexpr qsizetype kTranchesLues = 40;
// Names of existing returns in the line.
constexpr qsizetype kNomsMax = 6;
// Looks for the imported returns, the pause between them, and the looks a
// refresh of the mixer comes before.
constexpr int kRegards = 40;
constexpr double kPauseRegards = 0.4;

QString bus(int numero)
{
    return QStringLiteral("Bus ") + QString::number(numero);
}

bool retour(const Strip& s)
{
    return ProjectOrganizer::estRetourEffet(s.name);
}

bool stemFX(const Strip& s)
{
    return ProjectOrganizer::estStemFX(s.name);
}

// The list completed with the strips of the others whose name it lacks.
void completer(QList<Strip>& liste, const QList<QList<Strip>>& autres)
{
    QSet<QString> noms;
    for (const Strip& s : liste)
        noms.insert(s.name);
    for (const QList<Strip>& l : autres)
        for (const Strip& s : l)
            if (!noms.contains(s.name)) {
                noms.insert(s.name);
                liste << s;
            }
}

QString description(const std::exception& e)
{
    if (const auto* r = dynamic_cast<const RunError*>(&e))
        return r->description();
    return QString::fromUtf8(e.what());
}

} // namespace

void ProjectOrganizer::setupFX(ProjetBilan& bilan)
{
    // Returns already there are left as they are.
    openMixer(true);
    const QList<Strip> lues = scanStrips();
    QStringList presents;
    for (const Strip& s : lues)
        if (retour(s))
            presents << s.name;
    if (!presents.isEmpty()) {
        log(QStringLiteral("bus d’effets déjà présents (") + presents.mid(0, kNomsMax).join(QStringLiteral(", "))
            + QStringLiteral(") : laissés tels quels"));
        return;
    }

    // The template's returns come in on buses 1 to 4: each must be free.
    QList<int> pris;
    if (lues.size() > kTranchesLues) {
        try {
            for (int b = 1; b <= 4; ++b)
                if (busPris(b))
                    pris << b;
        } catch (const TaskCancelled&) {
            throw;
        } catch (const std::exception& e) {
            log(QStringLiteral("bus d’effets : lecture des Bus 1-4 impossible (") + description(e)
                + QStringLiteral("), import des bus d’effets annulé"));
            return;
        }
    } else {
        for (int b = 1; b <= 4; ++b)
            if (std::any_of(lues.cbegin(), lues.cend(), [b](const Strip& s) { return s.inputBus() == b || s.outputBus() == b; }))
                pris << b;
    }
    if (!pris.isEmpty()) {
        QStringList numeros;
        for (const int b : pris)
            numeros << QString::number(b);
        log(QStringLiteral("bus d’effets : Bus ") + numeros.join(QStringLiteral(", "))
            + QStringLiteral(" déjà utilisés dans ce projet, import des bus d’effets annulé"));
        return;
    }

    // The template, its effects stem left out when the project has one.
    const std::optional<QString> modele = fxTemplate();
    if (!modele) {
        log(QStringLiteral("bus d’effets : modèle ReverbBus.logicx introuvable"));
        return;
    }
    const AllStrips tout = scanAllStrips();
    const bool stemFXAvant = drapeauStemFX(tout.names);
    if (!passes.importTemplate(*modele, selectionEffets(stemFXAvant))) {
        log(QStringLiteral("bus d’effets : import échoué"));
        return;
    }
    if (fxStemBusEffectif == kFxStemBus && premasterBus == kPremasterBus) {
        log(QStringLiteral("bus d’effets et STEM FX importés, déjà branchés (Bus 111 → Bus 255)"));
        if (!stemFXAvant)
            ++bilan.stemsCrees;
        return;
    }

    // Another layout: what came in is routed here.
    openMixer(true);
    for (int regard = 1; regard <= kRegards; ++regard) {
        if (regard == 11 || regard == 21 || regard == 31)
            refreshMixer();
        if (!chercherTranches(retour).isEmpty())
            break;
        if (regard < kRegards)
            dormir(kPauseRegards);
    }
    QList<Strip> liste = scanStrips();
    const QList<Strip> retours = chercherTranches(retour);
    const QList<Strip> stems = chercherTranches(stemFX);
    completer(liste, {retours, stems});
    QStringList importes;
    for (const Strip& s : liste)
        if (retour(s))
            importes << s.name;
    log(QStringLiteral("bus d’effets importés : ") + importes.join(QStringLiteral(", ")));

    // The strip in hand: the one brought into view and selected, else the listed one.
    const auto enMain = [this](const Strip& listee) {
        if (std::optional<Strip> v = visibleStrip(listee.name)) {
            select(*v);
            return *v;
        }
        return listee;
    };
    // The effects stem takes the effects bus and sends to the premaster.
    if (stemFXAvant) {
        const bool branche = std::any_of(liste.cbegin(), liste.cend(), [this](const Strip& s) {
            return s.openButton.isNull() && (s.inputBus() == fxStemBusEffectif || estStemFX(s.name));
        });
        if (!branche) {
            setupAux(QStringLiteral("STEM FX"), fxStemBusEffectif, bus(premasterBus), -1, true);
            ++bilan.stemsCrees;
            liste = scanStrips();
        }
    } else if (const auto it = std::find_if(liste.cbegin(), liste.cend(), stemFX); it != liste.cend()) {
        const Strip main = enMain(*it);
        if (main.inputBus() != fxStemBusEffectif) {
            const Strip frais = refreshed(main.name).value_or(main);
            if (!frais.inputButton.isNull())
                chooseInMenu(frais.inputButton, bus(fxStemBusEffectif), frais);
        }
        if (premasterBus != kPremasterBus) {
            const Strip frais = refreshed(main.name).value_or(main);
            if (!frais.outputButton.isNull())
                chooseInMenu(frais.outputButton, bus(premasterBus), frais);
        }
        ++bilan.stemsCrees;
        liste = scanStrips();
        completer(liste, {retours, stems});
    }

    // Each return sends to the effects stem.
    for (const Strip& s : std::as_const(liste)) {
        if (!retour(s) || s.outputBus() == fxStemBusEffectif)
            continue;
        verifierAnnulation();
        const Strip main = enMain(s);
        const Strip copie = refreshed(main.name).value_or(main);
        if (copie.outputButton.isNull()) {
            log(QStringLiteral("« ") + s.name + QStringLiteral(" » : sortie hors de vue"));
            continue;
        }
        chooseInMenu(copie.outputButton, bus(fxStemBusEffectif), copie);
        log(QStringLiteral("« ") + s.name + QStringLiteral(" » → ") + bus(fxStemBusEffectif));
    }
}
