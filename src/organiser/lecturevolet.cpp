// The left inspector of Logic's main window as the tidy reads it: the selected
// track's name and name field, its instrument slot's open button, its output slot.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/voletgauche.h"
#include "library/ll.h"
#include "platform/text.h"

using namespace tt;

namespace {
// Compared with the role strings that str gives for ax::Role.
const QString kLayoutItem = QStringLiteral("AXLayoutItem");
const QString kStaticText = QStringLiteral("AXStaticText");
const QString kTextField = QStringLiteral("AXTextField");
const QString kButton = QStringLiteral("AXButton");

// The walks from a cached root and from the whole main window, and of the item.
constexpr int kBudgetRacine = 8000;
constexpr int kBudgetFenetre = 80000;
constexpr int kBudgetItem = 800;

// The action names are split on commas, and the field counts only when one piece is exactly
// "AXConfirm".
bool confirme(const AxElement& e)
{
    return ProjectOrganizer::actionNames(e).split(QLatin1Char(',')).contains(QStringLiteral("AXConfirm"));
}
} // namespace

std::optional<ProjectOrganizer::Insp> ProjectOrganizer::readInspector(const AxElement& root, int limit)
{
    if (root.isNull())
        return std::nullopt;
    // The kept elements with their roles, in the order the walk takes them.
    QList<QPair<AxElement, QString>> gardes;
    // One walk keeps everything needed later, in walk order. The item is then found in that list,
    // and so is the name label with its field.
    axlecture::parcourir(
        root, limit,
        [&](const AxElement& e) {
            const QString role = str(e, ax::Role);
            if (role == kLayoutItem || role == kStaticText || (role == kTextField && confirme(e)))
                gardes << qMakePair(e, role);
            return true;
        },
        axlecture::Ordre::DernierDAbord);

    AxElement item;
    // The first layout item in walk order whose help the inspector test accepts becomes the item,
    // and the rest of the reading looks only inside it.
    for (const auto& [e, role] : gardes)
        if (role == kLayoutItem && inspecteur::aideInspecteurGauche(str(e, ax::Help))) {
            item = e;
            break;
        }
    if (item.isNull())
        return std::nullopt;
    // Kept for inspector(), which climbs from it to cache a root, even when the reading below
    // finds no name field.
    inspStrip = item;

    QList<AxElement> tranche;
    axlecture::parcourir(
        item, kBudgetItem,
        [&](const AxElement& e) {
            tranche << e;
            return true;
        },
        axlecture::Ordre::DernierDAbord);

    Insp insp;
    // The open buttons: the first whose slot names a player, else the highest.
    QList<QPair<AxElement, QString>> ouvrir;
    for (const AxElement& e : tranche)
        if (inspecteur::estBoutonOuvrir(e))
            ouvrir << qMakePair(e, inspecteur::etiquetteDuParent(e));
    // A label matches when its lowercase text contains any supported player's name. The earliest
    // button in walk order wins.
    std::optional<qsizetype> choisi;
    for (qsizetype i = 0; i < ouvrir.size() && !choisi; ++i) {
        const QString l = text::lower(ouvrir.at(i).second);
        for (const QString& joueur : supportedPlayers)
            if (l.contains(joueur)) {
                choisi = i;
                break;
            }
    }
    if (!choisi && !ouvrir.isEmpty()) {
        // A button without a frame counts with top 0, so it is taken as the highest. On equal tops
        // the earlier one stays.
        const auto haut = [](const AxElement& e) { return frame(e).value_or(QRectF()).top(); };
        qsizetype best = 0;
        for (qsizetype i = 1; i < ouvrir.size(); ++i)
            if (haut(ouvrir.at(i).first) < haut(ouvrir.at(best).first))
                best = i;
        choisi = best;
    }
    if (choisi) {
        insp.open = ouvrir.at(*choisi).first;
        insp.plugin = ouvrir.at(*choisi).second;
    }

    for (const AxElement& e : tranche)
        if (str(e, ax::Role) == kButton && LL::aideSortie(str(e, ax::Help))) {
            insp.output = e;
            break;
        }

    // The track's name: the field on the label's line, right of it.
    bool nomLu = false;
    // Only the first label accepted as the track label is tried. If no field lies beside it, the
    // item's own label gives the name and nameField stays null.
    for (const auto& [e, role] : gardes) {
        if (role != kStaticText || !inspecteur::estEtiquettePiste(str(e, ax::Value)))
            continue;
        if (const std::optional<QRectF> etiquette = frame(e))
            for (const auto& [champ, roleChamp] : gardes) {
                if (roleChamp != kTextField)
                    continue;
                const std::optional<QRectF> f = frame(champ);
                if (f && inspecteur::champACote(*etiquette, *f)) {
                    insp.nameField = champ;
                    insp.name = str(champ, ax::Value);
                    nomLu = true;
                    break;
                }
            }
        break; // only the first label counts
    }
    if (!nomLu)
        insp.name = axlecture::label(item);

    // Only a found output button has its shown text read.
    if (!insp.output.isNull())
        insp.outputText = shown(insp.output);
    return insp;
}

std::optional<ProjectOrganizer::Insp> ProjectOrganizer::inspector()
{
    // The cached root is used only while it still has a frame, and its reading is kept only when
    // it found the name field. Otherwise the whole main window is walked.
    if (!inspRoot.isNull() && frame(inspRoot)) {
        std::optional<Insp> lu = readInspector(inspRoot, kBudgetRacine);
        if (lu && !lu->nameField.isNull())
            return lu;
    }
    const AxElement fenetre = mainWindow();
    if (fenetre.isNull())
        return std::nullopt;
    std::optional<Insp> lu = readInspector(fenetre, kBudgetFenetre);
    if (!lu)
        return std::nullopt;
    // The new root is the nearest ancestor of the strip, starting with the strip itself, whose
    // frame holds the name field's centre. It is cached only when a name field was found.
    if (!lu->nameField.isNull() && !inspStrip.isNull())
        if (const std::optional<QRectF> champ = frame(lu->nameField)) {
            const QPointF centre = champ->center();
            for (AxElement e = inspStrip; !e.isNull(); e = axlecture::elementOf(e, ax::Parent)) {
                const std::optional<QRectF> f = frame(e);
                if (f && f->contains(centre)) {
                    inspRoot = e;
                    break;
                }
            }
        }
    return lu;
}
