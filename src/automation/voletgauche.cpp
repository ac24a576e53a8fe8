/*
 * Tests that pick out parts of the left inspector from the accessibility tree. racine walks a
 * window with parcourir; the others judge a single element, string or pair of rectangles that the
 * caller already holds.
 */
#include "automation/voletgauche.h"

#include "automation/axlecture.h"
#include "library/ll.h"
#include "platform/text.h"

#include <cmath>

namespace tt::inspecteur {

bool aideInspecteurGauche(const QString& help)
{
    const QString h = text::lower(help);
    return h.contains(QStringLiteral("inspecteur gauche")) || h.contains(QStringLiteral("left inspector"))
        || h.contains(QStringLiteral("inspector izquierdo"));
}

bool estRacine(const AxElement& element)
{
    return str(element, ax::Role) == QLatin1String("AXLayoutItem") && aideInspecteurGauche(str(element, ax::Help));
}

AxElement racine(const AxElement& fenetre)
{
    AxElement trouve;
    if (fenetre.isNull())
        return trouve;
    axlecture::parcourir(fenetre, kBudgetFenetre, [&](const AxElement& e) {
        if (estRacine(e))
            trouve = e;
        // Returning false once something is found stops the walk, so the first match wins.
        return trouve.isNull();
    });
    return trouve;
}

bool estEtiquettePiste(const QString& valeur)
{
    QString v = text::lower(valeur);
    v.remove(QChar(0x00A0));
    v.remove(QChar(0x202F));
    // With all three kinds of space removed, "Piste :" becomes "piste:".
    v.remove(QLatin1Char(' '));
    return LL::est(v, QStringLiteral("piste:"));
}

bool champACote(const QRectF& etiquette, const QRectF& champ)
{
    // Example: take a label centred at y 100 with its right edge at 50. A field centred at 104
    // with its left edge at 49 passes; one with its left edge at 47 does not.
    return std::abs(champ.center().y() - etiquette.center().y()) < 6 && champ.left() >= etiquette.right() - 2;
}

bool estBoutonOuvrir(const AxElement& element)
{
    if (str(element, ax::Role) != QLatin1String("AXButton"))
        return false;
    const QString l = axlecture::label(element);
    return l == QLatin1String("ouvrir") || l == QLatin1String("open") || l == QLatin1String("abrir");
}

QString etiquetteDuParent(const AxElement& element)
{
    const AxElement parent = axlecture::elementOf(element, ax::Parent);
    return parent.isNull() ? QString() : axlecture::label(parent);
}

} // namespace tt::inspecteur
