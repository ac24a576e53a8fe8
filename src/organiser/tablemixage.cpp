// The mixer as a pane of Logic's main window: found by its "All" view button and
// its strips' name fields, shown and hidden as Logic's key X does, opened with
// every strip listed, shown again for new strips, hidden again, and the main
// window enlarged for it and put back.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "library/ll.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/text.h"

using namespace tt;

namespace {

// The All button: in the window and six levels below it, among the first 4000
// elements met level by level.
constexpr int kNiveauxBouton = 7;
constexpr int kBudgetBouton = 4000;
// Elements examined per ancestor for a strip name field.
constexpr int kBudgetNoms = 20000;
// A parent chain that never reaches a window ends there.
constexpr int kMaxAncetres = 64;
// Looks for the pane after a toggle, and after the View menu: 0.25 s apart.
constexpr int kRecherches = 40;
constexpr double kEntreRecherches = 0.25;
// Elements of the pane walked for its view buttons.
constexpr int kBudgetVues = 400;

bool tientUnNom(const AxElement& racine)
{
    bool trouve = false;
    axlecture::parcourir(racine, kBudgetNoms, [&](const AxElement& e) {
        trouve = str(e, ax::Role) == QLatin1String("AXTextField") && LL::est(axlecture::label(e), QStringLiteral("nom"));
        return !trouve;
    });
    return trouve;
}

} // namespace

AxElement ProjectOrganizer::embeddedMixer() const
{
    const AxElement fenetre = mainWindow();
    if (fenetre.isNull())
        return {};
    const AxElement tout = axlecture::firstBreadthFirst(
        fenetre, kBudgetBouton,
        [](const AxElement& e) { return str(e, ax::Role) == QLatin1String("AXRadioButton") && LL::est(axlecture::label(e), QStringLiteral("tout")); },
        kNiveauxBouton);
    if (tout.isNull())
        return {};
    AxElement candidat = axlecture::elementOf(tout, ax::Parent);
    for (int i = 0; i < kMaxAncetres && !candidat.isNull(); ++i) {
        if (str(candidat, ax::Role) == QLatin1String("AXWindow"))
            return {};
        if (tientUnNom(candidat))
            return candidat;
        candidat = axlecture::elementOf(candidat, ax::Parent);
    }
    return {};
}

bool ProjectOrganizer::focusedIsText() const
{
    const AxElement focus = app.isNull() ? AxElement() : axlecture::elementOf(app, ax::FocusedUIElement);
    if (focus.isNull())
        return false;
    static const QStringList roles{QStringLiteral("AXTextField"), QStringLiteral("AXTextArea"), QStringLiteral("AXComboBox"),
                                   QStringLiteral("AXSearchField")};
    return roles.contains(str(focus, ax::Role));
}

void ProjectOrganizer::toggleMixerPane()
{
    if (m_logic)
        mettreDevant(*m_logic);
    dormir(0.2);
    frontMainWindow();
    if (focusedIsText()) {
        key(keys::Escape);
        dormir(0.2);
    }
    if (!focusedIsText()) {
        key(keys::X);
        return;
    }
    // The field kept the focus and would take X as typing: the View menu.
    if (pressMenuSilently({QStringLiteral("Présentation"), QStringLiteral("Afficher Table de mixage")}))
        return;
    if (pressMenuSilently({QStringLiteral("Présentation"), QStringLiteral("Masquer Table de mixage")}))
        return;
    pressMenu({QStringLiteral("Présentation"), QStringLiteral("Table de mixage")});
}

namespace {

// The first radio button within the pane's first 400 elements that passes the test.
AxElement radioDuPanneau(const AxElement& pane, const std::function<bool(const QString& label)>& test)
{
    AxElement trouve;
    axlecture::parcourir(pane, kBudgetVues, [&](const AxElement& e) {
        if (str(e, ax::Role) == QLatin1String("AXRadioButton") && test(axlecture::label(e)))
            trouve = e;
        return trouve.isNull();
    });
    return trouve;
}

// The narrow-strips button: the first that holds "étroites", else "narrow", else "estrech".
AxElement boutonEtroites(const AxElement& pane)
{
    QList<AxElement> radios;
    axlecture::parcourir(pane, kBudgetVues, [&](const AxElement& e) {
        if (str(e, ax::Role) == QLatin1String("AXRadioButton"))
            radios << e;
        return true;
    });
    for (const QString& mot : {QStringLiteral("étroites"), QStringLiteral("narrow"), QStringLiteral("estrech")})
        for (const AxElement& r : radios)
            if (text::nfc(axlecture::label(r)).contains(mot, Qt::CaseInsensitive))
                return r;
    return {};
}

// Whether a point lies in a rectangle, its right and bottom edges left out.
bool dans(const QRectF& r, const QPointF& p)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

QString taille(const QSizeF& s)
{
    return QString::number(qint64(s.width())) + QStringLiteral("\u00D7") + QString::number(qint64(s.height()));
}

} // namespace

bool ProjectOrganizer::attendrePanneau()
{
    for (int i = 0; i < kRecherches; ++i) {
        dormir(kEntreRecherches);
        if (const AxElement pane = embeddedMixer(); !pane.isNull()) {
            mixer = pane;
            paneShownByApp = true;
            return true;
        }
    }
    return false;
}

void ProjectOrganizer::openMixer(bool enlarge)
{
    // A Mixer of its own: closed, so that the pane is the one mixer. A tracks
    // window whose project name holds the word is no mixer.
    for (const AxElement& w : windows()) {
        const QString titre = str(w, ax::Title);
        if (!LL::fenetreMixage(titre) || LL::fenetrePistes(titre))
            continue;
        if (str(w, ax::Role) == QLatin1String("AXWindow")) {
            if (const AxElement fermer = axlecture::elementOf(w, ax::CloseButton); !fermer.isNull()) {
                accessibility().performAction(fermer, ax::Press);
                log(QStringLiteral("fenêtre de table de mixage séparée fermée"));
            }
            dormir(0.5);
        }
        break;
    }
    if (const AxElement w = mainWindow(); !w.isNull())
        accessibility().performAction(w, ax::Raise);
    frontMainWindow();

    if (mixer.isNull() || !frame(mixer)) {
        if (const AxElement pane = embeddedMixer(); !pane.isNull()) {
            mixer = pane;
        } else {
            toggleMixerPane();
            // A pane held earlier is used as it is once the looks find nothing.
            if (!attendrePanneau() && mixer.isNull()) {
                if (!pressMenuSilently({QStringLiteral("Présentation"), QStringLiteral("Afficher Table de mixage")}))
                    log(QStringLiteral("menu Présentation \u203A Afficher Table de mixage absent (table déjà affichée ?)"));
                if (!attendrePanneau() && mixer.isNull()) {
                    log(QStringLiteral("table de mixage intégrée introuvable (Présentation \u203A Table de mixage)"));
                    throw ProjetError::mixerAbsent();
                }
            }
        }
    }

    accessibility().performAction(mixer, ax::Raise);
    if (const AxElement tout = radioDuPanneau(mixer, [](const QString& l) { return LL::est(l, QStringLiteral("tout")); }); !tout.isNull()) {
        accessibility().performAction(tout, ax::Press);
        dormir(0.4);
    }
    if (const AxElement etroites = boutonEtroites(mixer); !etroites.isNull()) {
        accessibility().performAction(etroites, ax::Press);
        dormir(0.3);
    }
    if (enlarge)
        agrandir();
}

void ProjectOrganizer::agrandir()
{
    const AxElement fenetre = mainWindow();
    const std::optional<QRectF> f = fenetre.isNull() ? std::nullopt : frame(fenetre);
    if (!f)
        return;
    const QList<ScreenInfo> ecrans = screen().screens();
    const ScreenInfo* ecran = nullptr;
    for (const ScreenInfo& e : ecrans)
        if (!ecran && dans(e.frame, f->center()))
            ecran = &e;
    for (const ScreenInfo& e : ecrans)
        if (!ecran && e.main)
            ecran = &e;
    if (!ecran)
        return;
    const QRectF v = ecran->visibleFrame;
    if (!(v.width() * 0.9 > f->width() || v.height() * 0.6 > f->height()))
        return;
    if (!mixerFrameAvant) {
        mixerFrameAvant = *f;
        m_fenetreAgrandie = fenetre;
    }
    accessibility().setAttribute(fenetre, ax::Position, v.topLeft());
    accessibility().setAttribute(fenetre, ax::Size, v.size());
    log(QStringLiteral("table de mixage agrandie (") + taille(f->size()) + QStringLiteral(" \u2192 ") + taille(v.size()) + QLatin1Char(')'));
    dormir(0.6);
}

void ProjectOrganizer::refreshMixer()
{
    toggleMixerPane();
    mixer = {};
    dormir(1.2);
    toggleMixerPane();
    dormir(1.2);
    if (const AxElement pane = embeddedMixer(); !pane.isNull())
        mixer = pane;
    else
        openMixer(false);
}

void ProjectOrganizer::hideEmbeddedMixer()
{
    if (!paneShownByApp)
        return;
    toggleMixerPane();
    paneShownByApp = false;
    mixer = {};
    dormir(0.4);
}

void ProjectOrganizer::restoreMixer()
{
    if (mixer.isNull() || !mixerFrameAvant)
        return;
    accessibility().setAttribute(m_fenetreAgrandie, ax::Position, mixerFrameAvant->topLeft());
    accessibility().setAttribute(m_fenetreAgrandie, ax::Size, mixerFrameAvant->size());
    mixerFrameAvant.reset();
    m_fenetreAgrandie = {};
    log(QStringLiteral("table de mixage remise à sa taille"));
    dormir(0.3);
}
