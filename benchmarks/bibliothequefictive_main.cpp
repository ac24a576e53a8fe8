// Lays out the made-up library of the benchmarks (bibliothequefictive.h) as real
// patch bundles, each with its "data.plist", in Logic's user patch folder under a
// given home folder, to start the application on it and measure it:
//
//   ./build/benchmarks/tt_bibliotheque_fictive /tmp/maison 50000
//   HOME=/tmp/maison xvfb-run -a ./build/bin/TesmoraTemplate
//
// The bundles' folders are those of the cache lines the benchmarks read, so a scan
// of the folder gives the same library. The user defaults of that home are set to
// the template screen in French.

#include "bibliothequefictive.h"

#include "library/classeur.h"
#include "platform/defaults.h"
#include "platform/plist.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariantMap>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s <home> [patches, 50000]\n", qPrintable(args.first()));
        return 2;
    }
    const QString maison = QDir(args.at(1)).absolutePath();
    const int n = args.size() > 2 ? args.at(2).toInt() : 50000;
    tt::Roots roots = tt::Roots::current();
    roots.home = maison;
    tt::ScopedServices services;
    services.set(roots);

    // The cache text names every bundle: its path, and its family for the icon.
    const QString texte = bench::cacheDe(n);
    int ecrits = 0;
    for (const QStringView ligne : QStringView(texte).split(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringView> champs = ligne.split(u'\t');
        const QString chemin = champs.at(1).toString();
        const int icone = Classeur::icone(champs.at(5).toString());
        QVariantMap canal{{QStringLiteral("Name"), QStringLiteral("Inst 1")}};
        if (icone >= 0)
            canal.insert(QStringLiteral("Track_icon"), qint64(icone));
        const QVariantMap plist{{QStringLiteral("channels"), QVariantList{canal}}};
        if (!QDir().mkpath(chemin)
            || !tt::Plist::writeFile(tt::joinPath(chemin, QStringLiteral("data.plist")), plist, tt::Plist::Format::Binary)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(chemin));
            return 1;
        }
        ++ecrits;
    }

    // The template screen (the vendor grid), in French, in that home's user defaults.
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr"));
    tt::Defaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("fr")});
    tt::Defaults::setValue(QStringLiteral("modeApp"), QStringLiteral("instant"));
    tt::Defaults::sync();
    std::printf("%d bundles under %s\n", ecrits, qPrintable(Bibliotheque::racineLogic()));
    return 0;
}
