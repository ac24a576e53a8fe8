/*
 * Builds the shared fonts, the colour helpers and the application-wide dark theme. Every size goes
 * through taille, which turns the logical pixels asked for into points at 96 dpi. police uses a
 * family that is resolved once per process. appliquerTheme combines the Fusion style, a palette
 * made from the Color constants, the default font and a stylesheet for tooltips, menus and check
 * boxes.
 */
#include "widgets/style.h"

#include "widgets/palette.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
#include <QStyleFactory>

namespace Style {

namespace {

// Points are logical pixels: a font asked in points is given its pixel size, kept
// fractional through the point size at the logical 96 dots per inch.
void taille(QFont& f, qreal points)
{
    // A 12 px request becomes 9 points. The fraction is kept, so 9.5 becomes 7.125 points.
    f.setPointSizeF(points * 72.0 / 96.0);
}

} // namespace

QString famille()
{
    // Resolved on the first call and cached in a function-local static, so any later call returns
    // the same family.
    static const QString nom = [] {
        const QStringList familles = QFontDatabase::families();
        // The first preferred family the font database lists wins; the list holds only Inter.
        for (const QString& voulu : {QStringLiteral("Inter")}) {
            if (familles.contains(voulu))
                return voulu;
        }
        // Without Inter, falls back to the family of the platform's general font.
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return nom;
}

QFont police(qreal points, QFont::Weight poids)
{
    QFont f(famille());
    taille(f, points);
    f.setWeight(poids);
    return f;
}

QFont policeMono(qreal points, QFont::Weight poids, qreal espacement)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    taille(f, points);
    f.setWeight(poids);
    // A spacing of zero leaves the font's own letter spacing untouched.
    if (espacement != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, espacement);
    return f;
}

QColor opacite(QColor couleur, qreal alpha)
{
    // The colour is taken by value, so the caller's colour keeps its alpha.
    couleur.setAlphaF(float(alpha));
    return couleur;
}

void colorer(QWidget* widget, const QColor& texte)
{
    QPalette p = widget->palette();
    // Sets only the Active and Inactive groups, so the Disabled group keeps the dim text that the
    // application palette gives it.
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        p.setColor(QPalette::Active, role, texte);
        p.setColor(QPalette::Inactive, role, texte);
    }
    widget->setPalette(p);
}

QLabel* texte(const QString& contenu, const QFont& f, const QColor& couleur, QWidget* parent)
{
    auto* label = new QLabel(contenu, parent);
    // Plain text makes any markup in the content show literally instead of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setFont(f);
    colorer(label, couleur);
    return label;
}

void appliquerTheme(QApplication& application)
{
    // Fusion is set only if the factory can create it; otherwise the current style stays.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QFont f = police(13);
    // The default font for every widget is the application family at 13 logical pixels.
    QApplication::setFont(f);

    QPalette p;
    const QColor champ(13, 13, 15);
    p.setColor(QPalette::Window, Color::vkrBg);
    p.setColor(QPalette::WindowText, Color::vkrText);
    p.setColor(QPalette::Base, champ);
    p.setColor(QPalette::AlternateBase, Color::vkrPanel);
    p.setColor(QPalette::Text, Color::vkrText);
    p.setColor(QPalette::PlaceholderText, Color::vkrDim);
    p.setColor(QPalette::Button, Color::vkrButton);
    p.setColor(QPalette::ButtonText, Color::vkrText);
    p.setColor(QPalette::BrightText, Color::vkrText);
    p.setColor(QPalette::Highlight, Color::vkmBlue);
    p.setColor(QPalette::HighlightedText, QColor(4, 22, 27));
    p.setColor(QPalette::ToolTipBase, Color::vkrPanel);
    p.setColor(QPalette::ToolTipText, Color::vkrText);
    p.setColor(QPalette::Light, Color::vkrLine2);
    p.setColor(QPalette::Midlight, Color::vkrLine2);
    p.setColor(QPalette::Mid, Color::vkrLine);
    p.setColor(QPalette::Dark, Color::vkrBg);
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Link, Color::vkmBlue);
    // Disabled text in all three text roles is dim grey, and a disabled button takes the window
    // background.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, Color::vkrDim);
    p.setColor(QPalette::Disabled, QPalette::Button, Color::vkrBg);
    // The palette covers widgets that paint from palette roles. The stylesheet below repeats the
    // Color values as rgb literals for tooltips, menus and check box indicators, so a change to a
    // Color constant must be repeated there.
    application.setPalette(p);

    // Menus and tooltips of the dark look: a panel with a thin line around.
    application.setStyleSheet(QStringLiteral(
        "QToolTip { color: rgb(232,232,236); background-color: rgb(24,24,28); border: 1px solid rgb(42,42,48);"
        " padding: 4px; }"
        "QMenu { background-color: rgb(24,24,28); border: 1px solid rgb(42,42,48); padding: 4px 0px; }"
        "QMenu::item { padding: 5px 22px 5px 26px; color: rgb(232,232,236); }"
        "QMenu::item:selected { background-color: rgba(64,200,224,0.22); }"
        "QMenu::item:disabled { color: rgb(110,110,118); }"
        "QMenu::separator { height: 1px; background: rgb(42,42,48); margin: 4px 8px; }"
        "QMenu::indicator { width: 13px; height: 13px; left: 7px; }"
        // Check boxes with a visible frame on the dark panels.
        "QCheckBox { spacing: 7px; }"
        "QCheckBox::indicator { width: 12px; height: 12px; border: 1px solid rgb(110,110,118); border-radius: 3px;"
        " background-color: rgb(13,13,15); }"
        "QCheckBox::indicator:hover { border-color: rgb(138,138,146); }"
        "QCheckBox::indicator:checked { border-color: rgb(64,200,224); background-color: rgb(64,200,224);"
        " image: url(:/application/coche.svg); }"
        "QCheckBox::indicator:disabled { border-color: rgb(42,42,48); }"));
}

} // namespace Style
