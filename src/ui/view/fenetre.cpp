/*
 * Creates the main windows and keeps a registry of them. Each window owns one ContentView as its
 * central widget and deletes itself on close. The registry holds QPointer guards, so a closed
 * window's entry reads null rather than dangling. ouvrir prunes those nulls before appending.
 */
#include "ui/view/fenetre.h"

#include "ui/view/contentview.h"

#include "widgets/icones.h"
#include "platform/localisation.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

namespace {
// Function-local static: built on first use and shared by every window.
QList<QPointer<FenetrePrincipale>>& ouvertes()
{
    static QList<QPointer<FenetrePrincipale>> liste;
    return liste;
}
} // namespace

FenetrePrincipale::FenetrePrincipale(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FenetrePrincipale"));
    // Closing deletes the window and its ContentView; its QPointer in the registry then reads
    // null.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("TesmoraTemplate"));
    setWindowIcon(Icones::application());
    m_contenu = new ContentView(this);
    setCentralWidget(m_contenu);
    resize(1280, 860);

    auto* nouvelle = new QAction(this);
    nouvelle->setObjectName(QStringLiteral("nouvelleFenetre"));
    nouvelle->setShortcut(QKeySequence::New);
    // WindowShortcut makes the key fire only in the active window, although every window carries
    // the same action.
    nouvelle->setShortcutContext(Qt::WindowShortcut);
    connect(nouvelle, &QAction::triggered, this, [] { GroupeFenetres::ouvrir(); });
    addAction(nouvelle);
}

namespace GroupeFenetres {

FenetrePrincipale* ouvrir()
{
    auto* fenetre = new FenetrePrincipale;
    ouvertes().removeAll(nullptr);
    ouvertes().append(fenetre);
    fenetre->show();
    return fenetre;
}

QList<FenetrePrincipale*> fenetres()
{
    QList<FenetrePrincipale*> out;
    for (const QPointer<FenetrePrincipale>& f : ouvertes()) {
        // Skips windows already deleted but not yet pruned by ouvrir.
        if (f)
            out << f;
    }
    return out;
}

} // namespace GroupeFenetres
