/*
 * A search row made of a borderless line edit, a clear button and a trailing stretch, backed by a
 * SaisieRecherche that holds the search text. The user's edits go to the SaisieRecherche; its
 * texteChanged comes back through montrerTexte, which updates the field and the clear button.
 * Showing and hiding by the application, rather than by the window system, are reported to the
 * SaisieRecherche.
 */
#include "ui/view/champrecherche.h"

#include "ui/saisierecherche.h"

#include "widgets/palette.h"
#include "widgets/icones.h"
#include "widgets/style.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

ChampRecherche::ChampRecherche(Etat& etat, QWidget* parent)
    : QWidget(parent)
    , m_saisie(new SaisieRecherche(etat, this))
{
    setObjectName(QStringLiteral("ChampRecherche"));
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(6);

    m_champ = new QLineEdit(this);
    m_champ->setObjectName(QStringLiteral("texte"));
    m_champ->setFrame(false);
    m_champ->setFont(Style::police(13));
    m_champ->setPlaceholderText(tr("Chercher un patch"));
    m_champ->setFixedWidth(220);
    m_champ->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; color: rgb(232,232,236); padding: 0px; }"));
    rangee->addWidget(m_champ);

    m_effacer = new QToolButton(this);
    m_effacer->setObjectName(QStringLiteral("effacer"));
    m_effacer->setIcon(Icones::icone(QStringLiteral("xmark.circle.fill"), Color::vkrMuted));
    m_effacer->setIconSize(QSize(13, 13));
    m_effacer->setAutoRaise(true);
    m_effacer->setCursor(Qt::PointingHandCursor);
    // Without focus, clicking the clear button leaves the keyboard focus where it was.
    m_effacer->setFocusPolicy(Qt::NoFocus);
    m_effacer->setAccessibleName(tr("Effacer la recherche"));
    m_effacer->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0px; }"));
    m_effacer->setFixedSize(16, 16);
    rangee->addWidget(m_effacer);
    // Its room is kept while hidden, so that the field does not move.
    QSizePolicy politique = m_effacer->sizePolicy();
    politique.setRetainSizeWhenHidden(true);
    m_effacer->setSizePolicy(politique);
    m_effacer->hide();
    rangee->addStretch(1);

    // textEdited fires only for the user's edits, not for setText, so the echo through
    // montrerTexte does not loop back into setTexte.
    connect(m_champ, &QLineEdit::textEdited, this, [this](const QString& texte) {
        m_effacer->setVisible(!texte.isEmpty());
        m_saisie->setTexte(texte);
    });
    // The clear button goes through the SaisieRecherche, not straight to the field.
    connect(m_effacer, &QToolButton::clicked, m_saisie, &SaisieRecherche::effacer);
    connect(m_saisie, &SaisieRecherche::texteChanged, this, &ChampRecherche::montrerTexte);
}

void ChampRecherche::montrerTexte(const QString& texte)
{
    // Comparing first keeps the cursor and the undo history when the text already matches, as for
    // the echo of what was just typed.
    if (m_champ->text() != texte)
        m_champ->setText(texte);
    m_effacer->setVisible(!texte.isEmpty());
}

void ChampRecherche::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as unminimising; only show and hide
    // calls made by the application are passed on.
    if (!event->spontaneous())
        m_saisie->apparition();
}

void ChampRecherche::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_saisie->disparition();
}
