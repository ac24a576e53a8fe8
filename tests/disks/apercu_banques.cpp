// Shows the banks window on a small made-up disk index, in a temporary home, and
// saves pictures of it: embedded with two ticked banks and one unfolded, and on
// its own before any scan.
//
//   apercu_banques <fr|en|es> <output folder>
// Run it under a display (xvfb-run) to look at the window as users will.

#include "disks/etatdisques.h"
#include "disks/view/mesbanquesview.h"
#include "disks/view/modelebanques.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The path is always built as a Kontakt file under /Volumes/Samples, even when lecteur is "SINE"
// as for the choir below.
InstrumentDisque instrument(const QString& editeur, const QString& banque, const QString& nom, const QString& famille,
                            bool empreinte, const QString& lecteur = QStringLiteral("Kontakt"))
{
    return InstrumentDisque{QStringLiteral("/Volumes/Samples/%1/%2/%3.nki").arg(editeur, banque, nom), lecteur, editeur,
                            banque, nom, famille, empreinte};
}

// 415 records: five Chamber Strings (i < 3 marks the first three as fingerprinted), 405 Northwind
// patches of which every third (135) is percussions and 270 are sound_design, three brass, one
// piano and one SINE choir.
QList<InstrumentDisque> indexFictif()
{
    QList<InstrumentDisque> out;
    const QStringList cordes{QStringLiteral("violon"), QStringLiteral("alto"), QStringLiteral("violoncelle"),
                             QStringLiteral("contrebasse"), QStringLiteral("cordes")};
    const QStringList noms{QStringLiteral("Violins Legato"), QStringLiteral("Violas Legato"), QStringLiteral("Celli Legato"),
                           QStringLiteral("Basses Legato"), QStringLiteral("Full Strings Spiccato")};
    for (int i = 0; i < noms.size(); ++i)
        out << instrument(QStringLiteral("Velvet Audio"), QStringLiteral("Chamber Strings"), noms.at(i), cordes.at(i), i < 3);
    // Anthology's 405 patches make the long bank that the second picture unfolds and scrolls to
    // the end of.
    for (int i = 1; i <= 405; ++i)
        out << instrument(QStringLiteral("Northwind"), QStringLiteral("Anthology"), QStringLiteral("Patch %1").arg(i),
                          i % 3 == 0 ? QStringLiteral("percussions") : QStringLiteral("sound_design"), false);
    out << instrument(QStringLiteral("Brassworks"), QStringLiteral("Heroic Brass"), QStringLiteral("Horns a4"), QStringLiteral("cor"), true)
        << instrument(QStringLiteral("Brassworks"), QStringLiteral("Heroic Brass"), QStringLiteral("Trumpets a3"), QStringLiteral("trompette"), false)
        << instrument(QStringLiteral("Brassworks"), QStringLiteral("Heroic Brass"), QStringLiteral("Tuba"), QStringLiteral("tuba"), false)
        << instrument(QStringLiteral("Keys & Co"), QStringLiteral("Felt Piano"), QStringLiteral("Felt Piano Soft"), QStringLiteral("piano"), false)
        << instrument(QStringLiteral("Orchestral Tools"), QStringLiteral("Tallinn"), QStringLiteral("Choir"), QStringLiteral("choeurs"), true,
                      QStringLiteral("SINE"));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Defaults: French and the current directory.
    const QString langue = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("fr");
    const QString sortie = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    QDir().mkpath(sortie);

    // The roots and the defaults file point into this temporary folder for as long as racines
    // lives.
    QTemporaryDir bac;
    auto racines = std::make_unique<tt::ScopedServices>();
    racines->set(tt::Roots::under(bac.path()));
    racines->install<tt::Defaults::Store>(std::make_shared<tt::Defaults::Store>(bac.filePath(QStringLiteral("defaults.json"))));
    tt::installTranslations(langue);
    Disques::setDossiersAjoutes({QStringLiteral("/Volumes/Projects/Libraries")});

    EtatDisques etat;
    const QList<InstrumentDisque> index = indexFictif();
    // The scan is replaced: it ignores roots, progress, stop and flag, lists one root as
    // unreadable and returns the made-up index.
    etat.setAnalyseur([index](const QStringList&, const Disques::Progression&, const Disques::Arret&, bool*) {
        Disques::setInaccessibles({QStringLiteral("/Volumes/Archive")});
        return index;
    });
    etat.analyser();
    // Spins the event loop in 20 ms slices until the scan is over, so the view built next finds
    // the index in etat.
    while (etat.enCours())
        QApplication::processEvents(QEventLoop::AllEvents, 20);

    MesBanquesView integre(true, [](const QList<Patch>&) {}, false, nullptr, &etat);
    integre.resize(1100, 820);
    integre.show();
    ModeleBanques* m = integre.modele();
    // A bank's key is its player, vendor and bank joined by tabs; basculer unfolds Chamber
    // Strings, then two banks are ticked.
    m->basculer(QStringLiteral("Kontakt\tVelvet Audio\tChamber Strings"));
    m->cocher(QStringLiteral("Kontakt\tVelvet Audio\tChamber Strings"), true);
    m->cocher(QStringLiteral("Kontakt\tBrassworks\tHeroic Brass"), true);
    // Lets the view lay out and paint before grab() takes the picture.
    QApplication::processEvents();
    integre.grab().save(QDir(sortie).filePath(QStringLiteral("banques-%1.png").arg(langue)));

    integre.hide();
    // Hidden while Anthology is unfolded and the list scrolled to its end, then shown again for
    // the second picture.
    m->basculer(QStringLiteral("Kontakt\tNorthwind\tAnthology"));
    integre.findChild<QListView*>(QStringLiteral("liste"))->scrollToBottom();
    integre.show();
    QApplication::processEvents();
    integre.grab().save(QDir(sortie).filePath(QStringLiteral("banques-400-%1.png").arg(langue)));
    integre.hide();

    // Before any scan, on its own.
    QTemporaryDir vide;
    racines.reset(); // the previous roots come back first, then the new ones go in
    racines = std::make_unique<tt::ScopedServices>();
    racines->set(tt::Roots::under(vide.path()));
    racines->install<tt::Defaults::Store>(std::make_shared<tt::Defaults::Store>(vide.filePath(QStringLiteral("defaults.json"))));
    // A fresh state with no scan run, behind a view that gets no callback.
    EtatDisques neuf;
    MesBanquesView seule(false, {}, false, nullptr, &neuf);
    seule.resize(900, 620);
    seule.show();
    QApplication::processEvents();
    seule.grab().save(QDir(sortie).filePath(QStringLiteral("banques-vide-%1.png").arg(langue)));
    return 0;
}
