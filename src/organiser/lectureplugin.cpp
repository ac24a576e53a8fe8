// The instrument of a track read in its plug-in window: the window opened (or
// taken as it is), its text recognised, handed to the reader of its player (or,
// for Kontakt, asked of Kontakt itself), and the window closed again.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "automation/steplog.h"
#include "library/ll.h"
#include "platform/regex.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QTextBoundaryFinder>

using namespace tt;

namespace {

// The looks for the window after the first press and after the second.
constexpr int kPremiersRegards = 40;
// With each look waiting kRegard before it, the first press gets at most 40 looks (4.8 in dormir's
// measure) and the second 30 looks (3.6).
constexpr int kSecondsRegards = 30;
constexpr double kRegard = 0.12;
// The recognitions until one reads text, and each road's retries.
constexpr int kReconnaissances = 6;
// Retries come after a first parse, so Spitfire gets at most 9 parses, SINE 7 and Kontakt 6. The
// first recognition plus five more makes the six of kReconnaissances.
constexpr int kEssaisSpitfire = 8;
constexpr int kEssaisSine = 6;
constexpr int kEssaisKontakt = 5;

// The whole window's text in one string, so the road tests below can match a word on any line. A
// phrase split over two lines still matches across the joining space.
QString joindre(const QList<ProjectOrganizer::Line>& lignes)
{
    QStringList textes;
    for (const ProjectOrganizer::Line& l : lignes)
        textes << l.text;
    return textes.join(QLatin1Char(' '));
}

// The number of characters as the user sees them.
qsizetype graphemes(const QString& s)
{
    // Counts the boundaries after position 0 until toNextBoundary gives -1. "abc" has boundaries
    // 1, 2 and 3, so it counts 3, and an empty string counts 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    qsizetype n = 0;
    while (finder.toNextBoundary() > 0)
        ++n;
    return n;
}

// Used twice: to stop the SINE retries early, and to find the tab to click.
bool litPerformance(const ProjectOrganizer::Line& l)
{
    return LL::est(l.text, {QStringLiteral("performance")});
}

} // namespace

// The first accessibility window whose title passes the test, or a null element, which callers
// check with isNull.
AxElement ProjectOrganizer::window(const std::function<bool(const QString&)>& titled) const
{
    for (const AxElement& w : windows())
        if (titled(str(w, ax::Title)))
            return w;
    return {};
}

// Doubtful means fewer than three graphemes, or a snapshot label, "(default)", exactly "new" in
// any case, or a name cut off by three dots or an ellipsis. "New" and "Strings…" are both
// doubtful. Only the Kontakt road uses it, to decide whether to ask Kontakt itself.
bool ProjectOrganizer::isDoubtfulName(const QString& raw)
{
    if (graphemes(raw) < 3)
        return true;
    static const QRegularExpression douteux =
        Regex::make(QStringLiteral("snapshot|\\(default\\)|^new$|(\\.\\.\\.|\u2026)\\s*$"), Regex::Option::CaseInsensitive);
    return Regex::contains(raw, douteux);
}

std::optional<ProjectOrganizer::Lu> ProjectOrganizer::readPlugin(const AxElement& open, const QString& title, const QString& player)
{
    // Looked up again on each call, since the window opens and closes between calls.
    const auto fenetre = [&] { return window([&](const QString& t) { return t == title; }); };
    const auto presser = [](const AxElement& bouton) { return accessibility().performAction(bouton, ax::Press) == AxStatus::Success; };
    // Sleeps before every look, so even a window that is already open costs one kRegard. Stops at
    // the first look that finds it.
    const auto regarder = [&](int fois) {
        for (int i = 0; i < fois; ++i) {
            dormir(kRegard);
            if (!fenetre().isNull())
                return true;
        }
        return false;
    };
    // The window closed again: its close button; in the full form, else the first
    // element of that subrole within it. Nothing when it is gone.
    const auto fermer = [&](bool complet) {
        const AxElement w = fenetre();
        if (!w.isNull()) {
            const AxElement bouton = axlecture::elementOf(w, ax::CloseButton);
            if (!bouton.isNull())
                presser(bouton);
            else if (complet)
                axlecture::parcourir(w, 400, [&](const AxElement& e) {
                    if (str(e, ax::Subrole) != QLatin1String("AXCloseButton"))
                        return true;
                    presser(e);
                    return false;
                });
        }
        // The pause is taken even when no window was there to close.
        dormir(0.15);
    };

    // 1. Logic in front.
    if (m_logic)
        mettreDevant(*m_logic);
    dormir(0.2);

    // 2. The window: as it is when open, else pressed open, then pressed again.
    if (fenetre().isNull()) {
        // Other plug-in windows are closed before this one is pressed open.
        closePluginWindows(false);
        const bool premier = presser(open);
        if (!regarder(kPremiersRegards)) {
            const std::optional<Insp> insp = inspector();
            // The second press uses the inspector's open button only when the inspector shows this
            // same title and has one. Otherwise it presses the same button again.
            const AxElement bouton = insp && insp->name == title && !insp->open.isNull() ? insp->open : open;
            const bool second = presser(bouton);
            // After both presses fail, the log line lists what accessibility and the window server
            // see. Reading goes on anyway: ocr then traces that the window is not found and gives
            // no lines.
            if (!regarder(kSecondsRegards)) {
                QStringList ax;
                for (const AxElement& w : windows())
                    ax << QStringLiteral("« ") + str(w, ax::Title) + QStringLiteral(" »");
                QStringList systeme;
                if (m_logic)
                    if (const std::optional<QList<WindowInfo>> liste = screen().windowList(windowlist::ExcludeDesktopElements))
                        for (const WindowInfo& w : *liste) {
                            if (w.ownerPid != m_logic->pid)
                                continue;
                            systeme << QStringLiteral("« ") + w.name + QStringLiteral(" » ") + QString::number(w.bounds.width())
                                           + QStringLiteral("×") + QString::number(w.bounds.height())
                                           + (w.onScreen ? QString() : QStringLiteral(" hors écran"));
                        }
                const auto etat = [](bool ok) { return ok ? QStringLiteral("ok") : QStringLiteral("refusé"); };
                log(QStringLiteral("« ") + title + QStringLiteral(" » : la fenêtre du plugin ne s'ouvre pas (appuis : ") + etat(premier)
                    + QStringLiteral(" / ") + etat(second) + QStringLiteral(") — accessibilité : ")
                    + (ax.isEmpty() ? QStringLiteral("aucune") : ax.join(QStringLiteral(", "))) + QStringLiteral(" — système : ")
                    + systeme.join(QStringLiteral(", ")));
            }
        }
    }

    // 3. Recognised until it reads text, six times at most.
    dormir(0.25);
    // Each empty reading is retried 0.25 later, so a window still drawing gets up to six
    // recognitions.
    QList<Line> lignes = ocr(title);
    for (int n = 1; lignes.isEmpty() && n < kReconnaissances; ++n) {
        dormir(0.25);
        lignes = ocr(title);
    }

    // 4. and 5. The player's road.
    const QString nomJoueur = player.toLower();
    if (nomJoueur.contains(QLatin1String("keyscape"))) {
        const Lu lu = readKeyscape(title);
        // The Keyscape and top-bar roads only press the close button, with no search for another
        // close element.
        fermer(false);
        return lu;
    }
    if (isTopBarPlayer(player)) {
        dormir(0.6);
        const Lu lu = parseTopBar(ocr(title), player);
        fermer(false);
        return lu;
    }
    if (isSpitfire(player)) {
        // The lines already recognised are parsed first, then up to eight fresh readings 0.6
        // apart.
        std::optional<Lu> lu = parseSpitfire(lignes, player);
        for (int essai = 0; !lu && essai < kEssaisSpitfire; ++essai) {
            dormir(0.6);
            lignes = ocr(title);
            lu = parseSpitfire(lignes, player);
        }
        fermer(false);
        return lu;
    }

    const QString texte = joindre(lignes);
    // "Loaded Articulations" matches in any case, but "SINE" only in capitals.
    if (texte.contains(QLatin1String("Loaded Articulations"), Qt::CaseInsensitive) || texte.contains(QLatin1String("SINE"))) {
        std::optional<Lu> lu = parseSine(lignes);
        const auto performance = [](const QList<Line>& ls) { return std::any_of(ls.cbegin(), ls.cend(), litPerformance); };
        // Retries end once a Performance label is read, since the tab click below is then the way
        // on.
        for (int essai = 0; !lu && !performance(lignes) && essai < kEssaisSine; ++essai) {
            dormir(0.5);
            lignes = ocr(title);
            lu = parseSine(lignes);
        }
        if (!lu) {
            // The Performance tab shows the loaded articulations: clicked where it reads.
            const auto onglet = std::find_if(lignes.cbegin(), lignes.cend(), litPerformance);
            const AxElement w = fenetre();
            const std::optional<QRectF> f = w.isNull() ? std::nullopt : frame(w);
            if (onglet != lignes.cend() && f) {
                const QPointF milieu = onglet->box.center();
                // Box fractions have y upwards, so y is flipped. A tab centred at (0.5, 0.9) in a
                // frame (100, 200, 800, 600) gives the click at (500, 260).
                cliquer(QPointF(f->x() + milieu.x() * f->width(), f->y() + (1.0 - milieu.y()) * f->height()));
                dormir(0.8);
                lu = parseSine(ocr(title));
            }
        }
        fermer(true);
        return lu;
    }

    static const QRegularExpression kontakt = Regex::make(QStringLiteral("kontakt|output\\s*:"), Regex::Option::CaseInsensitive);
    if (Regex::contains(texte, kontakt) || nomJoueur.contains(QLatin1String("kontakt"))) {
        std::optional<Lu> lu = parseKontakt(lignes);
        for (int essai = 0; !lu && essai < kEssaisKontakt; ++essai) {
            dormir(0.4);
            lignes = ocr(title);
            lu = parseKontakt(lignes);
        }
        // A name that reads well is returned without asking Kontakt. A doubtful one goes to the
        // Lua query first.
        if (lu && !isDoubtfulName(lu->raw)) {
            fermer(true);
            return lu;
        }
        if (const std::optional<ReponseLua> reponse = kontaktParLua(title)) {
            // Kontakt's answer drops a leading 1–3 digit number. "12. Violins" becomes "Violins"
            // and "3) Cello" becomes "Cello".
            static const QRegularExpression numero = Regex::make(QStringLiteral("^\\d{1,3}([.)]\\s*|\\s+)"));
            QString nom = reponse->nom;
            if (const QRegularExpressionMatch m = numero.match(nom); m.hasMatch())
                nom.remove(0, m.capturedLength());
            fermer(true);
            return Lu{QStringLiteral("Kontakt"), nom, QString(), false};
        }
        // With nothing read and no answer from Kontakt, the window counts as empty when its text
        // shows the library or drop prompts. This holds only if no line reads just Purge, Tune,
        // Voices or Max.
        if (!lu) {
            static const QRegularExpression commande =
                Regex::make(QStringLiteral("^\\W*(purge|tune|voices|max)\\W*$"), Regex::Option::CaseInsensitive);
            static const QRegularExpression vide = Regex::make(
                QStringLiteral("kontakt file library|new instruments for you|drop (an )?instrument"), Regex::Option::CaseInsensitive);
            const bool reglages = std::any_of(lignes.cbegin(), lignes.cend(), [](const Line& l) { return Regex::contains(l.text, commande); });
            if (!reglages && Regex::contains(joindre(lignes), vide)) {
                trace(QStringLiteral("« ") + title + QStringLiteral(" » : Kontakt sans instrument chargé"));
                lu = Lu{QStringLiteral("Kontakt"), videMarker, QString(), false};
            }
        }
        // A doubtful recognised name comes back here as it was read when Kontakt gave no answer.
        fermer(true);
        return lu;
    }

    // No road matched: the window is closed in the full form and nothing is read.
    fermer(true);
    return std::nullopt;
}
