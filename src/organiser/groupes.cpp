// The selected tracks put in a Logic group named after a label, through the
// inspector's group slot, whose menu Logic draws as pixels.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "automation/syntheticinput.h"
#include "platform/input.h"
#include "platform/localisation.h"
#include "platform/services.h"
#include "platform/text.h"

using namespace tt;

namespace {

// The inspector elements walked in search of the group slot.
constexpr int kLimiteSlot = 800;
// Lowercase prefixes that the slot's help text is tested against with startsWith, one each in
// French, English and Spanish.
const QStringList kAidesSlot{QStringLiteral("slot de groupe"), QStringLiteral("group slot"), QStringLiteral("ranura de grupo")};
// Matched exactly against the slot's lowercased title, or against its description when the title
// is empty.
const QStringList kTitresSlot{QStringLiteral("groupe"), QStringLiteral("group"), QStringLiteral("grupo")};
const QStringList kMotsGroupe{QStringLiteral("grouper"), QStringLiteral("group"), QStringLiteral("grupo")};
// Substrings looked for in lowercased menu lines; the English entry keeps its parentheses, so a
// bare "new" does not match it.
const QStringList kMotsNouveau{QStringLiteral("nouveau"), QStringLiteral("(new)"), QStringLiteral("nuevo")};
const QStringList kMotsChamp{QStringLiteral("membre"), QStringLiteral("member"), QStringLiteral("miembro")};

// Case-sensitive substring test, so callers lowercase the text first; an empty word list gives
// false.
bool contientUn(const QString& texte, const QStringList& mots)
{
    return std::any_of(mots.cbegin(), mots.cend(), [&](const QString& m) { return texte.contains(m); });
}

// Only a pop-up button can qualify. A matching help prefix settles it at once; otherwise the exact
// title decides, and the description is used only when the title is empty.
bool estSlotDeGroupe(const AxElement& e)
{
    if (str(e, ax::Role) != QStringLiteral("AXPopUpButton"))
        return false;
    const QString aide = str(e, ax::Help).toLower();
    if (!aide.isEmpty() && std::any_of(kAidesSlot.cbegin(), kAidesSlot.cend(), [&](const QString& p) { return aide.startsWith(p); }))
        return true;
    QString titre = str(e, ax::Title);
    if (titre.isEmpty())
        titre = str(e, ax::Description);
    return kTitresSlot.contains(titre.toLower());
}

} // namespace

// The first pass keeps letters, digits and every surrogate half of the folded label. The second
// pass keeps a surrogate pair only when its code point is a letter or number. Spaces and
// punctuation are dropped, so "A-B 2" keeps only A, B and 2, in whatever form fold gives them.
QString ProjectOrganizer::groupKey(const QString& label)
{
    QString cle;
    for (const QChar c : text::fold(label))
        if (c.isLetterOrNumber() || c.isSurrogate())
            cle += c;
    // A lone surrogate half is no letter: keep the pairs that make one.
    QString propre;
    for (qsizetype i = 0; i < cle.size(); ++i) {
        const QChar c = cle.at(i);
        // The index moves past the low half even when the pair is dropped, and any lone half is
        // discarded.
        if (c.isHighSurrogate() && i + 1 < cle.size() && cle.at(i + 1).isLowSurrogate()) {
            if (QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, cle.at(i + 1))))
                propre += QStringView(cle).mid(i, 2);
            ++i;
        } else if (!c.isSurrogate()) {
            propre += c;
        }
    }
    return propre;
}

// The line needs a group word and a colon, and only the text after the first colon is keyed. A
// menu name of more than 3 characters may be a prefix of the key, as with a truncated entry:
// "cord" matches the key "cordes". A key of 4 or more may also be a prefix of the name.
bool ProjectOrganizer::isGroupLine(const QString& line, const QString& key)
{
    const QString bas = line.toLower();
    if (!contientUn(bas, kMotsGroupe))
        return false;
    const qsizetype deuxPoints = line.indexOf(QLatin1Char(':'));
    if (deuxPoints < 0)
        return false;
    const QString nom = groupKey(line.mid(deuxPoints + 1));
    if (nom.isEmpty())
        return false;
    return nom == key || (nom.size() > 3 && key.startsWith(nom)) || (key.size() >= 4 && nom.startsWith(key));
}

void ProjectOrganizer::assignGroup(const QString& label)
{
    const QString entete = QStringLiteral("groupe « ") + label + QStringLiteral(" » : ");
    // Without an inspector or its strip there is nothing to walk, so the method only logs.
    if (!inspector() || inspStrip.isNull()) {
        log(entete + QStringLiteral("inspecteur introuvable"));
        return;
    }

    // Depth first, the last element taken first, its children pushed in order.
    AxElement slot;
    QList<AxElement> pile{inspStrip};
    // At most kLimiteSlot elements are popped; a slot deeper in the tree than that is reported as
    // not found.
    for (int vus = 0; !pile.isEmpty() && vus < kLimiteSlot; ++vus) {
        const AxElement e = pile.takeLast();
        if (estSlotDeGroupe(e)) {
            slot = e;
            break;
        }
        pile << kids(e);
    }
    if (slot.isNull()) {
        log(entete + QStringLiteral("emplacement de groupe introuvable dans l’inspecteur"));
        return;
    }

    if (m_logic)
        mettreDevant(*m_logic);
    dormir(0.2);
    const std::optional<QRectF> cadre = frame(slot);
    // With no frame the method returns without any log line.
    if (!cadre)
        return;
    if (m_logic)
        bot.click(cadre->center());
    dormir(0.5);

    // The OCR area starts 30 points left of the slot and reaches 900 points above and below it, so
    // the menu is read whichever way it opens.
    const QRectF rect(cadre->left() - 30, cadre->top() - 900, 560, 1800);
    const QList<Line> lignes = ocrScreen(rect);
    const QString cle = groupKey(label);
    const Line* existant = nullptr;
    const Line* nouveau = nullptr;
    for (const Line& l : lignes)
        if (isGroupLine(l.text, cle)) {
            existant = &l;
            break;
        }
    for (const Line& l : lignes)
        if (contientUn(l.text.toLower(), kMotsNouveau)) {
            nouveau = &l;
            break;
        }
    // An existing group wins over the "new" entry; each is the first match in OCR order.
    const Line* choisie = existant ? existant : nouveau;
    if (!choisie) {
        // Escape closes the menu that is still open before the failure is logged with everything
        // read.
        key(keys::Escape);
        QStringList textes;
        for (const Line& l : lignes)
            textes << l.text;
        log(entete + QStringLiteral("aucun groupe libre dans le menu (lu : ") + textes.join(QStringLiteral(" | ")) + QLatin1Char(')'));
        return;
    }
    // OCR boxes are fractions of rect with y upwards, hence the 1 − y. A centre of (0.5, 0.75) in
    // a rect at left 70, top 100, 560×1800 gives the point (350, 550).
    const QPointF point(rect.left() + rect.width() * choisie->box.center().x(), rect.top() + (1 - choisie->box.center().y()) * rect.height());
    if (m_logic)
        bot.click(point);
    dormir(0.5);
    // Choosing an existing group needs no naming, so nothing more is done.
    if (existant)
        return;

    // After "new", the focused element should be the name field; it qualifies only as a text field
    // whose placeholder or value contains a member word.
    const AxElement champ = accessibility().attribute(app, ax::FocusedUIElement).element();
    const bool estChamp = !champ.isNull() && str(champ, ax::Role) == QStringLiteral("AXTextField")
                          && (contientUn(str(champ, ax::PlaceholderValue).toLower(), kMotsChamp)
                              || contientUn(str(champ, ax::Value).toLower(), kMotsChamp));
    if (!estChamp) {
        log(QStringLiteral("groupe créé pour « ") + label + QStringLiteral(" » mais pas nommé (champ du nom introuvable)"));
        // The unnamed group is queued in aVerifier for the user to finish by hand.
        aVerifier << ::tr("Groupe « %@ » créé sans nom : à nommer dans l’inspecteur", label);
        return;
    }
    accessibility().setAttribute(champ, ax::Value, label);
    accessibility().performAction(champ, ax::Confirm);
    dormir(0.2);
    // The value is read back after the pause; when setting it did not take, the label is typed
    // instead and Return is always pressed.
    if (str(champ, ax::Value) != label) {
        // Typed: keys reach the application in front, so only Logic in front gets them.
        if (m_logic) {
            synth::releaseModifiers();
            synth::type(label, m_logic->pid);
        }
        key(keys::Return);
        dormir(0.2);
    }
    // This is logged even when the typed name was never read back.
    log(QStringLiteral("groupe créé : « ") + label + QStringLiteral(" »"));
}
