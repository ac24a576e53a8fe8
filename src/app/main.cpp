#include "app/mainwindow.h"
#include "app/startup.h"
#include "kontakt/view/fenetreunitewidget.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TesmoraTemplate"));
    QApplication::setOrganizationDomain(QStringLiteral("brenvale.com"));
    QApplication::setQuitOnLastWindowClosed(true);

    // Our windows around the interfaces of hosted Audio Units.
    tt::FenetresUniteWidget fenetresUnite;
    tt::installerFenetresUnite(&fenetresUnite);

    App::demarrer();

    MainWindow window;
    window.show();
    const int code = application.exec();
    tt::installerFenetresUnite(nullptr);
    return code;
}
