// Saves what the screen of the X display shows as a PNG file, to look at the
// application started under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c './build/bin/TesmoraTemplate & sleep 4; ./build/tests/support/tt_capture_ecran /tmp/fenetre.png; kill $!'
//
// With four more numbers (x y width height), only that part; with a fifth, the
// part enlarged that many times, to look at details.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    QScreen* ecran = QGuiApplication::primaryScreen();
    if (!ecran)
        return 1;
    QPixmap image = ecran->grabWindow(0);
    if (argc >= 6) {
        image = image.copy(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
        if (argc >= 7 && atoi(argv[6]) > 1)
            image = image.scaled(image.size() * atoi(argv[6]), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
