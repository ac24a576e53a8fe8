#include "app/cablage.h"
#include "app/startup.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    App::identifier(application);

    const App::Cablage cablage;
    App::demarrer();
    App::presenter(application);
    // Once the event loop runs, as when launching has finished.
    QTimer::singleShot(0, &application, [] { App::apresLancement(); });
    return application.exec();
}
