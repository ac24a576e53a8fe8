#include "app/mainwindow.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TesmoraTemplate"));
    QApplication::setOrganizationDomain(QStringLiteral("brenvale.com"));
    QApplication::setQuitOnLastWindowClosed(true);

    App::demarrer();

    MainWindow window;
    window.show();
    return application.exec();
}
