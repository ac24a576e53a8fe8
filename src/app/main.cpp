/*
 * Starts the program: names the application, wires the services, runs the start-up steps, then
 * shows the main window.
 */
#include "app/cablage.h"
#include "app/mainwindow.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TesmoraTemplate"));
    QApplication::setOrganizationDomain(QStringLiteral("brenvale.com"));
    QApplication::setQuitOnLastWindowClosed(true);

    // Lives until exec returns, so the wiring stays in place for the whole event loop.
    const App::Cablage cablage;
    App::demarrer();

    MainWindow window;
    window.show();
    return application.exec();
}
