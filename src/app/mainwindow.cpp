/*
 * Builds the main window, titled with the product name at 1280 by 860, showing the name and a
 * translated subtitle.
 */
#include "app/mainwindow.h"

#include "platform/localisation.h"

#include <QLabel>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(VKApp::nom());
    resize(1280, 860);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* title = new QLabel(VKApp::nom(), central);
    title->setObjectName(QStringLiteral("titre"));
    title->setAlignment(Qt::AlignCenter);
    auto* subtitle = new QLabel(tr("Votre template orchestral pour Logic Pro"), central);
    subtitle->setObjectName(QStringLiteral("sousTitre"));
    subtitle->setAlignment(Qt::AlignCenter);
    // Stretches above and below keep the two labels centred vertically whatever the window's
    // height.
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addStretch();
    setCentralWidget(central);
}
