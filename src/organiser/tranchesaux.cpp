// Aux strips: strips looked for through the whole mixer, scrolled when the part
// in view holds none; a new aux strip made through the mixer's Options menu (the
// keyboard shortcut as a fallback) and set up: input, output, level, name and
// track. The names that tell effect returns and the effects stem.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "platform/input.h"
#include "platform/localisation.h"
#include "platform/regex.h"
#include "platform/services.h"
#include "platform/text.h"

#include <cmath>

using namespace tt;

namespace {

// Elements of the mixer walked for its horizontal scroll bar.
constexpr int kBudgetBarre = 3000;
// Scroll positions read after the first: 0.1 … 1.
constexpr int kPositions = 10;
constexpr double kPauseBarre = 0.2;
constexpr double kPauseFin = 0.3;

// The new aux: looks per cycle, cycles before the shortcut, the pause between looks.
constexpr int kEssaisParCycle = 5;
constexpr int kDernierCycle = 3;
constexpr double kPauseAux = 0.6;
// Reveals of the new strip while it shows no input slot.
constexpr int kRevelations = 3;

const QString kCreerAux = QStringLiteral("Créer une tranche de console auxiliaire");
const QString kCreerPistes = QStringLiteral("Créer des pistes pour les tranches de console sélectionnées");

// The mixer's horizontal scroll bar within its first elements taken last first
// (the bar comes after the strips); null when none.
AxElement barreHorizontale(const AxElement& mixer)
{
    AxElement barre;
    axlecture::parcourir(
        mixer, kBudgetBarre,
        [&](const AxElement& e) {
            if (str(e, ax::Role) == QLatin1String("AXScrollBar") && str(e, ax::Orientation) == QLatin1String("AXHorizontalOrientation"))
                barre = e;
            return barre.isNull();
        },
        axlecture::Ordre::DernierDAbord);
    return barre;
}

// A number an element's value holds; 0 when it holds none.
double valeurNumerique(const AxElement& e)
{
    const AxReply lu = accessibility().attribute(e, ax::Value);
    const double* v = std::get_if<double>(&lu.value);
    return lu.status == AxStatus::Success && v && std::isfinite(*v) ? *v : 0.0;
}

QList<Strip> filtrer(const QList<Strip>& strips, const std::function<bool(const Strip&)>& test)
{
    QList<Strip> out;
    for (const Strip& s : strips)
        if (test(s))
            out << s;
    return out;
}

} // namespace

bool ProjectOrganizer::isFXName(const QString& name)
{
    static const QRegularExpression re = Regex::make(QStringLiteral("(?i)^\\s*(r[ée]verb|rev|d[ée]lai|delay|dly|fx)\\s*\\d*\\s*$"));
    return re.match(name).hasMatch();
}

bool ProjectOrganizer::estRetourEffet(const QString& name)
{
    const QString haut = name.toUpper();
    return !haut.startsWith(QLatin1String("STEM")) && haut != QLatin1String("PREMASTER") && isFXName(name);
}

bool ProjectOrganizer::estStemFX(const QString& name)
{
    return text::upper(name) == QLatin1String("STEM FX");
}

ProjectOrganizer::Keep ProjectOrganizer::selectionEffets(bool stemFXPresent)
{
    if (!stemFXPresent)
        return [](const QString&) { return true; };
    return [](const QString& row) { return !text::upper(text::nfc(row)).contains(QLatin1String("STEM FX")); };
}

QList<Strip> ProjectOrganizer::chercherTranches(const std::function<bool(const Strip&)>& test)
{
    if (QList<Strip> vus = filtrer(scanStrips(), test); !vus.isEmpty())
        return vus;
    openMixer(false);
    if (QList<Strip> vus = filtrer(scanStrips(), test); !vus.isEmpty())
        return vus;
    if (mixer.isNull())
        return {};
    const AxElement barre = barreHorizontale(mixer);
    if (barre.isNull())
        return {};

    const double avant = valeurNumerique(barre);
    accessibility().setAttribute(barre, ax::Value, 0.0);
    dormir(kPauseBarre);
    QList<Strip> trouvees;
    QSet<QString> noms;
    for (int k = 0; k <= kPositions; ++k) {
        for (const Strip& s : scanStrips())
            if (test(s) && !noms.contains(s.name)) {
                noms.insert(s.name);
                trouvees << s;
            }
        if (k < kPositions) {
            accessibility().setAttribute(barre, ax::Value, double(k + 1) / kPositions);
            dormir(kPauseBarre);
        }
    }
    if (trouvees.isEmpty()) {
        accessibility().setAttribute(barre, ax::Value, avant);
        return {};
    }
    accessibility().setAttribute(barre, ax::Value, 1.0);
    dormir(kPauseFin);
    return trouvees;
}

Strip ProjectOrganizer::newAux()
{
    const QSet<QString> avant = scanAllStrips().names;
    const auto nouvelle = [&avant](const Strip& s) { return !avant.contains(s.name) && isDefaultName(s.name); };
    mixerOption(kCreerAux);
    dormir(kPauseAux);

    int cycle = 0;
    int essai = 0;
    bool raccourci = false;
    for (;;) {
        if (const QList<Strip> t = chercherTranches(nouvelle); !t.isEmpty())
            return t.first();
        if (essai < kEssaisParCycle - 1) {
            ++essai;
            dormir(kPauseAux);
            continue;
        }
        if (cycle != kDernierCycle) {
            refreshMixer();
            if (const QList<Strip> t = chercherTranches(nouvelle); !t.isEmpty())
                return t.first();
            ++cycle;
            essai = 0;
            dormir(kPauseAux);
            continue;
        }
        if (raccourci)
            throw ProjetError::echec(::tr("La nouvelle tranche auxiliaire n’apparaît pas dans la table de mixage."));
        raccourci = true;
        if (!mixer.isNull())
            accessibility().performAction(mixer, ax::Raise);
        if (m_logic)
            mettreDevant(*m_logic);
        dormir(0.2);
        if (m_logic)
            bot.key(keys::N, keys::ControlFlag);
        log(QStringLiteral("nouvel Aux : essai avec \u2303N"));
        cycle = 0;
        essai = 0;
        dormir(kPauseAux);
    }
}

void ProjectOrganizer::setupAux(const QString& name, int input, const QString& output, int color, bool makeTrack)
{
    progress(QStringLiteral("Creating \u201C") + name + QStringLiteral("\u201D"));
    Strip s = newAux();
    // Logic's name for it until it is renamed; a reading that misses it keeps the last.
    const QString cle = s.name;
    const auto relire = [&](const QString& nom) {
        if (std::optional<Strip> frais = refreshed(nom))
            s = std::move(*frais);
    };
    for (int i = 0; i < kRevelations && s.inputButton.isNull(); ++i) {
        reveal(s);
        dormir(0.4);
        relire(cle);
    }
    select(s);

    relire(cle);
    if (s.inputButton.isNull())
        throw ProjetError::echec(::tr("Emplacement d’entrée introuvable sur « %@ ».", cle));
    chooseInMenu(s.inputButton, QStringLiteral("Bus ") + QString::number(input), s);
    relire(cle);
    if (s.outputButton.isNull())
        throw ProjetError::echec(::tr("Emplacement de sortie introuvable sur « %@ ».", cle));
    chooseInMenu(s.outputButton, output, s);
    relire(cle);
    setZeroDB(s);
    rename(s, name);
    log(QStringLiteral("Aux créé : ") + name + QStringLiteral(" (entrée Bus ") + QString::number(input) + QStringLiteral(", sortie ") + output
        + QLatin1Char(')'));

    if (!makeTrack)
        return;
    relire(name);
    select(s);
    mixerOption(kCreerPistes);
    applyColor(color);
    if (!mixer.isNull()) {
        accessibility().setAttribute(mixer, ax::Main, true);
        accessibility().performAction(mixer, ax::Raise);
        dormir(0.3);
    }
}
