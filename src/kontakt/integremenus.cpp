// Kontakt's logo menu in our window: the logo found by accessibility (or at its
// usual place), clicked, the opened menu read on screen and the entry clicked
// where its text was recognised. Our other windows are set aside by their frames.

#include "kontakt/kontaktintegre.h"

#include "automation/axlecture.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/text.h"

#include <deque>
#include <utility>

using namespace tt;

namespace {

// Each try reactivates our window, re-reads the exclusions and clicks the logo again; after the
// third failed try menu throws Erreur::menu.
constexpr int kEssais = 3;
// At most this many of the latest recognised lines are quoted in the log when an entry is not
// found.
constexpr int kLusCites = 40;
constexpr int kProfondeurMax = 5;     // children of elements down to this depth are searched
// Caps the elements taken from the queue for each candidate window; the count starts again at zero
// for the next candidate.
constexpr int kElementsMax = 3000;

const QString kBoutonMenu = QStringLiteral("AXMenuButton");

// Receives the line already trimmed and lower-cased by cliquerTexteLu, so "Files" on screen
// matches; such a line opens the submenu where menu looks a second time.
bool estFichier(const QString& ligne)
{
    return ligne == QLatin1String("file") || ligne == QLatin1String("files");
}

// Two frames count as one window when each coordinate differs by less than 3 points.
bool memeCadre(const QRectF& a, const QRectF& b)
{
    // Lines are compared by the frame they were read in, so a difference of 2 points still
    // excludes a line while 3 does not.
    return std::abs(a.x() - b.x()) < 3 && std::abs(a.y() - b.y()) < 3 && std::abs(a.width() - b.width()) < 3
           && std::abs(a.height() - b.height()) < 3;
}

// Our visible windows, front to back, in screen points from the top left.
QList<WindowInfo> nosFenetres()
{
    QList<WindowInfo> out;
    // Minimised windows and those on another desktop are left out; when the listing fails the
    // result is empty, so nothing is excluded and no usual logo place is found.
    const std::optional<QList<WindowInfo>> liste = screen().windowList(windowlist::OnScreenOnly | windowlist::ExcludeDesktopElements);
    if (!liste)
        return out;
    for (const WindowInfo& w : *liste)
        if (w.ownerPid == ownProcessId() && w.onScreen)
            out << w;
    return out;
}

} // namespace

void KontaktIntegre::menu(const QString& titre, const Test& correspond)
{
    for (int essai = 1; essai <= kEssais; ++essai) {
        activerFenetre();
        releverExclus();
        pause(0.3);

        // The point found is kept in centreLogo, so later tries and later menus skip the
        // accessibility search.
        if (!centreLogo) {
            const AxElement bouton = boutonMenu();
            if (!bouton.isNull())
                if (const std::optional<QRectF> f = cadre(bouton))
                    centreLogo = f->center();
        }
        // The usual place is used only from the second try on, after accessibility failed twice;
        // once set it is kept like a found point.
        if (!centreLogo && essai >= 2) {
            if (const std::optional<QPointF> p = centreLogoParDefaut()) {
                centreLogo = p;
                dire(QStringLiteral("  logo KONTAKT pris à sa place habituelle"));
            }
        }
        if (!centreLogo) {
            dire(QStringLiteral("  menu KONTAKT introuvable (essai %1)").arg(essai));
            pause(1.5);
            continue;
        }

        bot.click(*centreLogo);
        pause(0.9);
        // The entry is sought in the menu first, then, when a Files line shows, in its submenu
        // after 0.7 s.
        if (cliquerTexteLu(correspond))
            return;
        if (cliquerTexteLu(estFichier)) {
            pause(0.7);
            if (cliquerTexteLu(correspond))
                return;
        }
        dire(QStringLiteral("  « ") + titre + QStringLiteral(" » introuvable (essai %1) — lu : ").arg(essai)
             + derniersLus.mid(0, kLusCites).join(QStringLiteral(" | ")));
        bot.key(keys::Escape);
        pause(0.6);
    }
    throw Erreur::menu(titre);
}

bool KontaktIntegre::cliquerTexteLu(const Test& correspond)
{
    const QList<KontaktResaver::Seen> lignes = bot.readScreen(false);
    QList<const KontaktResaver::Seen*> gardees;
    derniersLus.clear();
    for (const KontaktResaver::Seen& ligne : lignes) {
        // Lines read inside another of our windows are dropped both from the search and from
        // derniersLus.
        if (std::any_of(exclus.cbegin(), exclus.cend(), [&](const QRectF& r) { return memeCadre(ligne.frame, r); }))
            continue;
        gardees << &ligne;
        derniersLus << ligne.text;
    }
    for (const KontaktResaver::Seen* ligne : gardees) {
        if (!correspond(text::lower(text::trim(ligne->text))))
            continue;
        // The text's box within the line, as fractions with y measured from the bottom; without an
        // observation the line's centre (0.5, 0.5) is clicked.
        const std::optional<QRectF> boite = ligne->obs ? ligne->obs->boxFor(0, ligne->text.size()) : std::nullopt;
        const QPointF milieu = boite ? boite->center() : QPointF(0.5, 0.5);
        const QRectF& f = ligne->frame;
        // Y is flipped into screen points from the top: a frame (100, 200, 400, 20) and a box
        // centre (0.25, 0.3) give a click at (200, 214).
        bot.click(QPointF(f.x() + f.width() * milieu.x(), f.y() + f.height() * (1.0 - milieu.y())));
        return true;
    }
    return false;
}

AxElement KontaktIntegre::boutonMenu() const
{
    IAccessibility& ax = accessibility();
    const AxElement application = ax.applicationElement(ownProcessId());
    if (application.isNull())
        return {};
    // Caps each accessibility request on our application at 1 s, so an unanswering element cannot
    // stall the search for long.
    ax.setMessagingTimeout(application, 1.0);

    // Candidates are the application's windows and its direct children whose role is AXMenu; only
    // those titled like our window are searched.
    QList<AxElement> candidats = ax.attribute(application, ax::Windows).elements();
    for (const AxElement& enfant : kids(application))
        if (str(enfant, ax::Role) == QLatin1String("AXMenu"))
            candidats << enfant;

    for (const AxElement& candidat : std::as_const(candidats)) {
        if (str(candidat, ax::Title) != titreFenetre)
            continue;
        // Breadth first, so the shallowest matching button is returned.
        std::deque<std::pair<AxElement, int>> file{{candidat, 0}};
        for (int pris = 0; !file.empty() && pris < kElementsMax; ++pris) {
            const auto [element, profondeur] = file.front();
            file.pop_front();
            if (str(element, ax::Role) == kBoutonMenu) {
                const QString t = text::lower(texte(element));
                if (t.contains(QLatin1String("kontakt")) || t.contains(QLatin1String("menu")))
                    return element;
            }
            // Elements at depth kProfondeurMax still queue their children, so elements down to
            // depth 6 are examined.
            if (profondeur <= kProfondeurMax)
                for (const AxElement& enfant : kids(element))
                    file.emplace_back(enfant, profondeur + 1);
        }
    }
    return {};
}

QString KontaktIntegre::texte(const AxElement& element)
{
    QStringList parties;
    for (const QString& attribut : {ax::Title, ax::Description, ax::Value}) {
        const AxReply r = accessibility().attribute(element, attribut);
        if (r.status == AxStatus::Success && r.text())
            parties << *r.text();
    }
    return parties.join(QLatin1Char(' ')).trimmed();
}

void KontaktIntegre::releverExclus()
{
    exclus.clear();
    for (const WindowInfo& w : nosFenetres())
        if (w.name != titreFenetre)
            exclus << w.bounds;
}

std::optional<QPointF> KontaktIntegre::centreLogoParDefaut() const
{
    // A window at (200, 100) gives the point (275, 145).
    for (const WindowInfo& w : nosFenetres())
        if (w.name == titreFenetre)
            return QPointF(w.bounds.x() + 75, w.bounds.y() + 45);
    return std::nullopt;
}

std::optional<QRectF> KontaktIntegre::cadre(const AxElement& element)
{
    return frame(element);
}
