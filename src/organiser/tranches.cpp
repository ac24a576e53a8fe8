// The mixer's strips read into Strip records: their name fields, their slots by
// label or by row, what the slots show, the volume field; a summary line when the
// mixer changed and, once per tidy, a dump of what was read for the developers.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicui.h"
#include "automation/steplog.h"
#include "automation/syntheticinput.h"
#include "library/ll.h"
#include "platform/jsonfile.h"
#include "platform/regex.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/text.h"

using namespace tt;

namespace {

// Elements walked for the name fields, per strip, and for a row label.
constexpr int kBudgetNoms = 200000;
constexpr int kBudgetTranche = 400;
constexpr int kBudgetRangee = 600;
// A control lies on a row when its middle is less than this far from the row's.
constexpr qreal kToleranceRangee = 9;
// Characters of a help text in the dump.
constexpr qsizetype kAideDump = 50;
// The slot label's characters where the slot's kind is told.
constexpr qsizetype kDebutLabel = 40;

const QString kTextField = QStringLiteral("AXTextField");

bool estBouton(const QString& role)
{
    return role == QLatin1String("AXButton") || role == QLatin1String("AXPopUpButton") || role == QLatin1String("AXMenuButton");
}

bool contientUn(const QString& texte, std::initializer_list<QLatin1String> mots)
{
    for (const QLatin1String mot : mots)
        if (texte.contains(mot))
            return true;
    return false;
}

// One element of a strip, its role read once.
struct Element {
    AxElement e;
    QString role;
    bool bouton = false;   // a button role, not a switch
};

// The dump's line of an element.
QString ligneDump(const AxElement& e, const QString& role)
{
    QString position;
    if (const std::optional<QRectF> f = frame(e))
        position = QString::number(qint64(f->x())) + QLatin1Char(',') + QString::number(qint64(f->y()));
    return role + QLatin1Char('/') + str(e, ax::Subrole) + QStringLiteral(" [") + position + QStringLiteral("] T=") + str(e, ax::Title)
         + QStringLiteral(" D=") + str(e, ax::Description) + QStringLiteral(" V=") + str(e, ax::Value) + QStringLiteral(" H=")
         + text::graphemes(str(e, ax::Help)).mid(0, kAideDump).join(QString());
}

// The dump written once, in the diagnostic folder made readable by its owner only;
// a failure is ignored.
void ecrireDump(const QStringList& lignes)
{
    if (!steplog::ensureDiagnosticDir())
        return;
    writeFileAtomically(joinPath(KontaktResaver::debugDir(), QStringLiteral("tranches.txt")), lignes.join(QLatin1Char('\n')).toUtf8());
}

} // namespace

std::optional<int> Strip::bus(const QString& text)
{
    return logicui::busNumber(text);
}

bool ProjectOrganizer::estSlot(const QString& label)
{
    return label.startsWith(QLatin1String("slot d")) || label.contains(QLatin1String("slot")) || label.startsWith(QLatin1String("ranura"));
}

QString ProjectOrganizer::slotLabel(const AxElement& button)
{
    for (const QString& attribut : {ax::Description, ax::Help, ax::Title})
        if (const QString l = text::lower(str(button, attribut)); estSlot(l))
            return l;
    return {};
}

QString ProjectOrganizer::shown(const AxElement& element)
{
    for (const QString& attribut : {ax::Value, ax::Title, ax::Description})
        if (const QString t = str(element, attribut); !t.isEmpty() && !estSlot(text::lower(t)))
            return t;
    return {};
}

QList<AxElement> ProjectOrganizer::stripNameFields(const AxElement& root)
{
    QList<AxElement> champs;
    axlecture::parcourir(root, kBudgetNoms, [&](const AxElement& e) {
        for (const AxElement& enfant : kids(e))
            if (str(enfant, ax::Role) == kTextField && LL::est(axlecture::label(enfant), QStringLiteral("nom"))) {
                // One name field per strip: the rest of it is not searched.
                champs << enfant;
                return axlecture::Visite::SansEnfants;
            }
        return axlecture::Visite::Continuer;
    });
    return champs;
}

QString ProjectOrganizer::allText(const AxElement& element)
{
    QStringList textes;
    for (const QString& attribut : {ax::Title, ax::Description, ax::Value, ax::Help})
        if (QString t = str(element, attribut); !t.isEmpty())
            textes << std::move(t);
    return textes.join(QStringLiteral(" | "));
}

QString ProjectOrganizer::actionNames(const AxElement& element)
{
    return accessibility().actionNames(element).join(QLatin1Char(','));
}

void ProjectOrganizer::doubleClick(QPointF point, quint64 flags)
{
    // Clicks reach whatever lies under the point: only Logic may be in front.
    if (!m_logic || !synth::ensureFrontmost(m_logic->pid))
        return;
    input().post(InputEvent::mouse(EventKind::MouseMoved, point));
    synth::wait(100);
    for (const int clics : {1, 2}) {
        input().post(InputEvent::mouse(EventKind::MouseDown, point, flags, clics));
        synth::wait(30);
        input().post(InputEvent::mouse(EventKind::MouseUp, point, flags, clics));
        synth::wait(30);
    }
    synth::wait(250);
}

std::optional<qreal> ProjectOrganizer::rowY(const QStringList& labels) const
{
    if (mixer.isNull())
        return std::nullopt;
    AxElement trouve;
    axlecture::parcourir(mixer, kBudgetRangee, [&](const AxElement& e) {
        if (str(e, ax::Role) == QLatin1String("AXStaticText") && labels.contains(str(e, ax::Value)))
            trouve = e;
        return trouve.isNull();
    });
    if (trouve.isNull())
        return std::nullopt;
    const std::optional<QRectF> f = frame(trouve);
    return f ? std::optional<qreal>(f->center().y()) : std::nullopt;
}

QList<Strip> ProjectOrganizer::scanStrips()
{
    if (mixer.isNull())
        return {};
    static const QStringList entree{QStringLiteral("Entrée"), QStringLiteral("Input"), QStringLiteral("Entrada")};
    static const QStringList sortie{QStringLiteral("Sortie"), QStringLiteral("Output"), QStringLiteral("Salida")};
    static const QStringList ouvrir{QStringLiteral("ouvrir"), QStringLiteral("open"), QStringLiteral("abrir")};
    static const QStringList noms{QStringLiteral("nom"), QStringLiteral("name"), QStringLiteral("nombre")};
    static const QRegularExpression titreSortie = Regex::make(QStringLiteral("(?i)^(sortie st|stereo out|salida est|out$|b(us)? ?\\d)"));
    const std::optional<qreal> rangeeEntree = rowY(entree);
    const std::optional<qreal> rangeeSortie = rowY(sortie);

    QList<Strip> strips;
    QStringList dump;
    for (const AxElement& champ : stripNameFields(mixer)) {
        const AxElement groupe = axlecture::elementOf(champ, ax::Parent);
        if (groupe.isNull())
            continue;
        QList<Element> elements;
        axlecture::parcourir(groupe, kBudgetTranche, [&](const AxElement& e) {
            Element el{e, str(e, ax::Role)};
            el.bouton = estBouton(el.role) && str(e, ax::Subrole) != QLatin1String("AXSwitch");
            elements << el;
            return true;
        });
        // The buttons of a row: those whose middle lies within the tolerance of it.
        const auto surLaRangee = [&](qreal rangee) {
            QList<std::pair<AxElement, QRectF>> out;
            for (const Element& el : elements)
                if (el.bouton)
                    if (const std::optional<QRectF> f = frame(el.e); f && qAbs(f->center().y() - rangee) < kToleranceRangee)
                        out.append({el.e, *f});
            return out;
        };

        Strip s{groupe, champ, str(champ, ax::Value), {}, {}, {}, {}, {}, {}};
        for (const Element& el : elements)
            if (el.bouton && ouvrir.contains(axlecture::label(el.e))) {
                s.openButton = el.e;
                break;
            }
        // An instrument strip has no input slot, whatever its buttons say.
        const bool entreeCherchee = s.openButton.isNull();
        for (const Element& el : elements) {
            if (!s.outputButton.isNull() && (!entreeCherchee || !s.inputButton.isNull()))
                break;
            if (!el.bouton)
                continue;
            const QString debut = slotLabel(el.e).left(kDebutLabel);
            if (debut.isEmpty())
                continue;
            if (entreeCherchee && s.inputButton.isNull() && contientUn(debut, {QLatin1String("entr"), QLatin1String("input")}))
                s.inputButton = el.e;
            if (s.outputButton.isNull() && contientUn(debut, {QLatin1String("sorti"), QLatin1String("output"), QLatin1String("salida")}))
                s.outputButton = el.e;
        }
        // A slot without a usable label is known by its row: the widest button of
        // the Input row, the first of the Output row.
        if (s.inputButton.isNull() && entreeCherchee && rangeeEntree) {
            qreal largeur = -1;
            for (const auto& [e, f] : surLaRangee(*rangeeEntree))
                if (f.width() > largeur) {
                    largeur = f.width();
                    s.inputButton = e;
                }
        }
        if (s.outputButton.isNull()) {
            if (rangeeSortie)
                if (const auto candidats = surLaRangee(*rangeeSortie); !candidats.isEmpty())
                    s.outputButton = candidats.first().first;
            if (s.outputButton.isNull())
                for (const Element& el : elements)
                    if (el.bouton && titreSortie.match(str(el.e, ax::Title)).hasMatch()) {
                        s.outputButton = el.e;
                        break;
                    }
        }
        // The volume field: a text field that is not the strip's name.
        for (const Element& el : elements)
            if (el.role == kTextField && el.e != champ && !noms.contains(axlecture::label(el.e))) {
                s.dbField = el.e;
                break;
            }
        if (!stripDumped) {
            dump << QStringLiteral("=== ") + s.name;
            for (const Element& el : elements)
                dump << ligneDump(el.e, el.role);
        }
        s.inputText = s.inputButton.isNull() ? QString() : shown(s.inputButton);
        s.outputText = s.outputButton.isNull() ? QString() : shown(s.outputButton);
        strips << s;
    }

    QStringList resumes;
    for (const Strip& s : strips)
        resumes << s.name + QStringLiteral(" [") + (s.openButton.isNull() ? s.inputText : QStringLiteral("instr")) + QStringLiteral("] \u2192 ")
                       + (s.outputText.isEmpty() ? QStringLiteral("?") : s.outputText);
    const QString ligne = QStringLiteral("table de mixage : ") + QString::number(strips.size()) + QStringLiteral(" tranche(s) \u2014 ")
                        + resumes.join(QStringLiteral(" ; "));
    if (ligne != lastScan) {
        log(ligne);
        lastScan = ligne;
    }
    if (!strips.isEmpty()) {
        lastNames.clear();
        lastInstrNames.clear();
        for (const Strip& s : strips) {
            lastNames << s.name;
            if (!s.openButton.isNull())
                lastInstrNames << s.name;
        }
    }
    if (!stripDumped && !dump.isEmpty()) {
        stripDumped = true;
        ecrireDump(dump);
    }
    return strips;
}

std::optional<Strip> ProjectOrganizer::refreshed(const QString& name)
{
    for (const Strip& s : scanStrips())
        if (s.name == name)
            return s;
    return std::nullopt;
}
