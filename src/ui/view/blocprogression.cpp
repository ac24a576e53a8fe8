/*
 * Shows a run's current step, its summary and the tail of the journal, each read from Etat and
 * each hidden while empty. actualiser rewrites the step and the summary when their signals fire.
 * actualiserJournal replaces the whole journal text with Panneau::dernieresLignes of Etat's
 * journal; its calls are merged through a zero-delay timer. If the reader was already at the
 * bottom, the view stays pinned there.
 */
#include "ui/view/blocprogression.h"

#include "ui/panneau.h"

#include "state/etat.h"
#include "widgets/palette.h"
#include "widgets/style.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

BlocProgression::BlocProgression(Etat& etat, int hauteurJournal, bool fixe, QWidget* parent)
    : QWidget(parent)
    , m_etat(etat)
    , m_hauteur(hauteurJournal)
    , m_fixe(fixe)
{
    setObjectName(QStringLiteral("progression"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);

    m_etape = Style::texte(QString(), Style::policeMono(11), Color::vkrMuted, this);
    m_etape->setObjectName(QStringLiteral("etape"));
    m_etape->setWordWrap(true);
    colonne->addWidget(m_etape);

    // Green is only the starting colour; actualiser recolours it from bilanReussi.
    m_bilan = Style::texte(QString(), Style::police(12, QFont::DemiBold), Color::vkrGreen, this);
    m_bilan->setObjectName(QStringLiteral("bilan"));
    m_bilan->setWordWrap(true);
    m_bilan->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_bilan->setCursor(Qt::IBeamCursor);
    colonne->addWidget(m_bilan);

    m_journal = new QPlainTextEdit(this);
    m_journal->setObjectName(QStringLiteral("journal"));
    m_journal->setReadOnly(true);
    m_journal->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_journal->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_journal->setFrameShape(QFrame::NoFrame);
    m_journal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_journal->setFont(Style::policeMono(10.5));
    m_journal->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: transparent; color: rgb(138,138,146); border: none; }"
        "QScrollBar:vertical { background: transparent; width: 7px; margin: 0px; }"
        "QScrollBar::handle:vertical { background: rgb(42,42,48); border-radius: 3px; min-height: 20px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    m_journal->document()->setDocumentMargin(0);
    // With fixe, the journal keeps the same height whatever it holds; otherwise m_hauteur is only
    // a ceiling, and the layout may give it less.
    if (m_fixe)
        m_journal->setFixedHeight(m_hauteur);
    else
        m_journal->setMaximumHeight(m_hauteur);
    colonne->addWidget(m_journal);

    connect(&m_etat, &Etat::etapeChanged, this, &BlocProgression::actualiser);
    connect(&m_etat, &Etat::bilanChanged, this, &BlocProgression::actualiser);
    connect(&m_etat, &Etat::bilanReussiChanged, this, &BlocProgression::actualiser);
    connect(&m_etat, &Etat::journalChanged, this, [this] {
        // One redraw for the lines of one turn of the event loop.
        if (m_journalPrevu)
            return;
        m_journalPrevu = true;
        // The timer is given this as its context, so the call is dropped if the block is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            m_journalPrevu = false;
            actualiserJournal();
        });
    });
    // Both run once here so the block shows the state that already exists, not only after the next
    // signal.
    actualiser();
    actualiserJournal();
}

QStringList BlocProgression::lignes() const
{
    const QString texte = m_journal->toPlainText();
    // An empty journal gives an empty list, not the single empty string that split would return.
    return texte.isEmpty() ? QStringList() : texte.split(u'\n');
}

void BlocProgression::actualiser()
{
    m_etape->setText(m_etat.etape());
    m_etape->setVisible(!m_etat.etape().isEmpty());
    // The text falls back to empty when there is no summary. Visibility follows has_value, so a
    // summary that is set but empty still takes a line.
    m_bilan->setText(m_etat.bilan().value_or(QString()));
    Style::colorer(m_bilan, m_etat.bilanReussi() ? Color::vkrGreen : Color::vkrAmber);
    m_bilan->setVisible(m_etat.bilan().has_value());
}

void BlocProgression::actualiserJournal()
{
    const QStringList lignes = Panneau::dernieresLignes(m_etat.journal());
    m_journal->setVisible(!lignes.isEmpty());
    if (lignes.isEmpty()) {
        m_journal->clear();
        return;
    }
    QScrollBar* barre = m_journal->verticalScrollBar();
    // Read before the text is replaced, with 2 px of slack: at value 98 of a maximum of 100, the
    // view counts as at the bottom and follows new lines. Scrolled higher, it is left alone.
    const bool enBas = barre->value() >= barre->maximum() - 2;
    m_journal->setPlainText(lignes.join(u'\n'));
    // One point between lines.
    QTextCursor curseur(m_journal->document());
    curseur.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setBottomMargin(1);
    // Puts a 1 px bottom margin on every block. This has to be redone after each setPlainText,
    // because the text comes back as fresh blocks with default formats.
    curseur.mergeBlockFormat(format);
    // Runs last, once the text and margins are in place, so maximum reflects the new content.
    if (enBas)
        barre->setValue(barre->maximum());
}
