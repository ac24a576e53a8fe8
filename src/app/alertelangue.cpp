/*
 * Shows the language alert as a modal box and returns the index of the button clicked; the first
 * button is the default one.
 */
#include "app/alertelangue.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

int QtAlerteLangue::montrer(const AlerteLangue& alerte)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Information);
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    box.setText(alerte.message);
    box.setInformativeText(alerte.informatif);
    QList<QAbstractButton*> boutons;
    for (qsizetype i = 0; i < alerte.boutons.size(); ++i) {
        QPushButton* b = box.addButton(alerte.boutons.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::ActionRole);
        if (i == 0)
            box.setDefaultButton(b);
        boutons << b;
    }
    box.exec();
    // A close that matches none of the listed buttons gives -1 here, and it counts as the first
    // button, 0.
    const qsizetype choisi = boutons.indexOf(box.clickedButton());
    return choisi < 0 ? 0 : int(choisi);
}
