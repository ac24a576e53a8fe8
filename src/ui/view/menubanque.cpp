/*
 * Builds a bank's context menu from Details::menu, whose fields decide which optional entries
 * appear and with which text. Each action captures a pointer to Etat plus copies of the names,
 * patches or candidates it needs. Each is parented to the menu, so its slot lives as long as the
 * menu, which the caller receives and parent owns.
 */
#include "ui/view/menubanque.h"

#include "ui/details.h"
#include "ui/generation.h"

#include "state/etat.h"
#include "platform/localisation.h"

#include <QMenu>
#include <QPointer>

namespace MenuBanque {

QMenu* creer(Etat& etat, const QString& editeur, const QString& banque, const QList<Patch>& patches, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const Details::Menu m = Details::menu(etat, editeur, banque, patches);
    Etat* e = &etat;
    menu->addAction(tr("Afficher dans le Finder"), menu, [e, patches] { Details::reveler(*e, patches); });
    if (m.creation) {
        QAction* creation = menu->addAction(m.texteCreation, menu, [e, candidats = m.candidats] {
            Generation::creer(*e, candidats);
        });
        creation->setEnabled(m.creationActive);
    }
    menu->addSeparator();
    menu->addAction(tr("Renommer la banque…"), menu, [e, editeur, banque] { Details::renommer(*e, editeur, banque); });
    if (m.origine) {
        menu->addAction(m.texteOrigine, menu, [e, editeur, banque, origine = *m.origine] {
            Details::revenir(*e, editeur, banque, origine);
        });
    }
    return menu;
}

} // namespace MenuBanque
