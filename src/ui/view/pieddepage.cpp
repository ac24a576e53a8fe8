/*
 * Builds the main window's footer and keeps it in step with the library. The constructor lays out
 * the status label, a spacer, the version label and a language button whose menu is rebuilt each
 * time it opens. actualiser runs once at construction and again on each messageChanged of the
 * library; it shows the message, or hides the label when there is none. Picking a language goes
 * through PiedDePage::choisir, and menuLangues fills the same menu on demand so callers see what
 * would open.
 */
#include "ui/view/pieddepage.h"

#include "ui/pieddepage.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

VuePiedDePage::VuePiedDePage(Etat& etat, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
{
    setObjectName(QStringLiteral("PiedDePage"));
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);

    m_message = Style::texte(QString(), Style::police(12), Color::vkrAmber, this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setMinimumWidth(0);
    // With an ignored width, a long status shrinks and is cut instead of widening the footer; the
    // full text stays in the tooltip set by actualiser.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Stretch 3 against the spacer's 1 gives the message three quarters of the spare width.
    rangee->addWidget(m_message, 3);
    // The version and the language stay on the right, with or without a status.
    rangee->addStretch(1);

    m_version = Style::texte(PiedDePage::ligneVersion(), Style::policeMono(9, QFont::Normal, 0.5), QColor(69, 69, 76), this);
    m_version->setObjectName(QStringLiteral("version"));
    rangee->addWidget(m_version);

    m_langue = new QToolButton(this);
    m_langue->setObjectName(QStringLiteral("langue"));
    m_langue->setText(PiedDePage::libelle());
    m_langue->setFont(Style::policeMono(10, QFont::Medium));
    m_langue->setToolTip(QStringLiteral("Language · Langue · Idioma"));
    m_langue->setPopupMode(QToolButton::InstantPopup);
    m_langue->setCursor(Qt::PointingHandCursor);
    m_langue->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; color: rgb(138,138,146);"
                                           " padding: 2px 4px; }"
                                           "QToolButton:hover { color: rgb(232,232,236); }"
                                           "QToolButton::menu-indicator { image: none; width: 0px; }"));
    auto* menu = new QMenu(m_langue);
    menu->setObjectName(QStringLiteral("menuLangues"));
    // The menu is filled on aboutToShow rather than once, so the check mark follows the language
    // that is current when it opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { remplirMenu(menu); });
    m_langue->setMenu(menu);
    rangee->addWidget(m_langue);

    connect(&m_etat.bib(), &Bibliotheque::messageChanged, this, &VuePiedDePage::actualiser);
    actualiser();
}

void VuePiedDePage::actualiser()
{
    // An absent message hides the label, and value_or empties it so no stale text remains.
    const std::optional<QString>& message = m_etat.bib().message();
    m_message->setText(message.value_or(QString()));
    m_message->setToolTip(message.value_or(QString()));
    m_message->setVisible(message.has_value());
    m_langue->setText(PiedDePage::libelle());
}

QMenu* VuePiedDePage::menuLangues()
{
    remplirMenu(m_langue->menu());
    return m_langue->menu();
}

void VuePiedDePage::remplirMenu(QMenu* menu)
{
    // Cleared first, since each opening would otherwise append the languages again.
    menu->clear();
    const QString courant = PiedDePage::codeCourant();
    for (const PiedDePage::Langue& langue : PiedDePage::langues()) {
        QAction* action = menu->addAction(langue.nom);
        action->setData(langue.code);
        if (langue.code == courant)
            action->setIcon(Icones::icone(QStringLiteral("checkmark"), Color::vkrText));
        // Captured by value, so each action keeps its own code after the loop has moved on.
        const QString code = langue.code;
        connect(action, &QAction::triggered, this, [code] { PiedDePage::choisir(code); });
    }
}
