/*
 * Defines the stem templates that tests install and writes each one through the simulated Logic.
 * For every template, pistesModeleStems() gives the aux tracks and their output buses, and
 * entreesModeleStems() gives each aux's input bus. ecrireModeleStems() makes the package with
 * SimLogic::makeTemplate and then adds a Tracks.json that pairs the two. installerModelesStems()
 * writes the selected templates into the stems folder.
 */
#include "stemsmodeles.h"

#include "library/classeur.h"
#include "library/dossiers.h"
#include "simdesktop/simlogic.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace tt::test {

namespace {

QString bus(int n)
{
    return QStringLiteral("Bus %1").arg(n);
}

} // namespace

const QList<ModeleStems>& modelesStems()
{
    // Each entry holds the package's file name, two bus numbers and the premaster aux's name.
    static const QList<ModeleStems> m{{QStringLiteral("Stems.logicx"), 100, 255, QStringLiteral("PREMASTER")},
                                      {QStringLiteral("Stems-170-225.logicx"), 170, 225, QStringLiteral("PREMASTER VKR")},
                                      {QStringLiteral("Stems-140-235.logicx"), 140, 235, QStringLiteral("PREMASTER VKR")},
                                      {QStringLiteral("Stems-190-245.logicx"), 190, 245, QStringLiteral("PREMASTER VKR")}};
    return m;
}

QList<sim::SimTracks::Track> pistesModeleStems(const ModeleStems& modele)
{
    QList<StemDef> stems = Classeur::stems();
    // Orders the stem auxes by bus number; stable_sort keeps Classeur's order among stems sharing
    // a bus.
    std::stable_sort(stems.begin(), stems.end(), [](const StemDef& a, const StemDef& b) { return a.bus < b.bus; });
    QList<sim::SimTracks::Track> out;
    for (const StemDef& s : stems)
        out << sim::SimTracks::Track{.name = QStringLiteral("STEM ") + s.label, .kind = sim::SimTracks::Kind::Auxiliary, .output = bus(modele.pm)};
    out << sim::SimTracks::Track{.name = QStringLiteral("STEM FX"), .kind = sim::SimTracks::Kind::Auxiliary, .output = bus(modele.pm)};
    // The premaster aux comes last, with an empty output, which SimTracks::Track reads as the
    // stereo output.
    out << sim::SimTracks::Track{.name = modele.premaster, .kind = sim::SimTracks::Kind::Auxiliary};
    return out;
}

QMap<QString, QString> entreesModeleStems(const ModeleStems& modele)
{
    QMap<QString, QString> out;
    for (const StemDef& s : Classeur::stems())
        out.insert(QStringLiteral("STEM ") + s.label, bus(s.bus - 100 + modele.base));
    out.insert(QStringLiteral("STEM FX"), bus(modele.base + 11));
    out.insert(modele.premaster, bus(modele.pm));
    return out;
}

std::optional<QString> ecrireModeleStems(const QString& dossier, const ModeleStems& modele)
{
    const QString paquet = QDir(dossier).filePath(modele.fichier);
    const QList<sim::SimTracks::Track> pistes = pistesModeleStems(modele);
    if (!sim::SimLogic::makeTemplate(paquet, pistes))
        return std::nullopt;
    // The track list again, each aux with the buses of its strip.
    const QMap<QString, QString> entrees = entreesModeleStems(modele);
    QJsonArray liste;
    for (const sim::SimTracks::Track& t : pistes) {
        QJsonObject o{{QStringLiteral("name"), t.name}, {QStringLiteral("kind"), QStringLiteral("aux")}};
        // Every track name from pistesModeleStems() is a key here, so each aux gets a non-empty
        // input.
        o.insert(QStringLiteral("input"), entrees.value(t.name));
        if (!t.output.isEmpty())
            o.insert(QStringLiteral("output"), t.output);
        liste.append(o);
    }
    // Written inside the package that makeTemplate just made; a failed open, short write or failed
    // commit yields nullopt.
    QSaveFile f(paquet + QStringLiteral("/Alternatives/000/Tracks.json"));
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("tracks"), liste}}).toJson();
    if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size() || !f.commit())
        return std::nullopt;
    return paquet;
}

// An empty list installs every template. Templates that fail to write are skipped without notice,
// so only the paths actually written come back.
QStringList installerModelesStems(const QStringList& fichiers)
{
    QDir().mkpath(Dossiers::stems());
    QStringList out;
    for (const ModeleStems& m : modelesStems())
        if (fichiers.isEmpty() || fichiers.contains(m.fichier))
            if (const std::optional<QString> p = ecrireModeleStems(Dossiers::stems(), m))
                out << *p;
    return out;
}

} // namespace tt::test
