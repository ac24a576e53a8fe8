// The family pass: the tracks the track pass read, gathered by what they must
// become (colour, icon, output bus and stem), each group selected at once in the
// track list (a click, then Command-clicks) and given each setting once, through
// the inspector's output slot, the colour palette, the icon picker and the group
// slot. The selection and the colour are not read back.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "automation/syntheticinput.h"
#include "library/ll.h"
#include "platform/services.h"

#include <QMap>

using namespace tt;

namespace {

constexpr double kPauseDevant = 0.2;

// What a group's tracks share: colour, icon, bus and stem in decimal, joined by
// "|" ("12|4102|100|100"); the family is not part of it.
QString cleDeGroupe(const ProjectOrganizer::Lecture& l)
{
    return QStringList{QString::number(l.cl.color), QString::number(l.cl.icon), QString::number(l.cl.bus), QString::number(l.stem)}
        .join(QLatin1Char('|'));
}

// The headers of the group's tracks, in the order of its readings: for each
// reading the first header of its track number, each track once; a reading whose
// track is not in the list is left out.
QList<ProjectOrganizer::Header> entetesDuGroupe(const QList<ProjectOrganizer::Lecture>& groupe,
                                                 const QList<ProjectOrganizer::Header>& entetes)
{
    QList<ProjectOrganizer::Header> out;
    QSet<qint64> pris;
    for (const ProjectOrganizer::Lecture& l : groupe) {
        if (pris.contains(l.header))
            continue;
        for (const ProjectOrganizer::Header& h : entetes)
            if (h.index == l.header) {
                out << h;
                pris.insert(l.header);
                break;
            }
    }
    return out;
}

} // namespace

void ProjectOrganizer::applyByFamily(const QList<Lecture>& lectures, const QSet<int>& stemBuses, const QMap<int, QString>& labels,
                                     ProjetBilan& bilan)
{
    // By key, in plain text order ("-1|…" before "10|…" before "2|…"); each group
    // keeps its readings in their order.
    QMap<QString, QList<Lecture>> groupes;
    for (const Lecture& l : lectures)
        groupes[cleDeGroupe(l)] << l;

    for (auto it = groupes.cbegin(); it != groupes.cend(); ++it) {
        const QList<Lecture>& groupe = it.value();
        const Lecture& premiere = groupe.first();
        verifierAnnulation();
        const QList<Header> entetes = entetesDuGroupe(groupe, collectAllHeaders());
        const qsizetype n = entetes.size();
        if (n == 0)
            continue; // its tracks are no longer in the list
        const QString famille = premiere.cl.family;
        progress(QStringLiteral("Colour and output \u2014 ") + (famille.isEmpty() ? QStringLiteral("others") : famille)
                 + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')'));

        frontMainWindow();
        if (m_logic)
            mettreDevant(*m_logic);
        dormir(kPauseDevant);

        // The whole group selected: its first track alone, the others added.
        clickHeader(entetes.first());
        for (qsizetype i = 1; i < n; ++i)
            clickHeader(entetes.at(i), keys::CommandFlag);
        synth::releaseModifiers();

        // The output bus, set once for the selected tracks.
        const int bus = premiere.cl.bus;
        if (bus >= 1 && stemBuses.contains(bus)) {
            const std::optional<Insp> insp = inspector();
            if (insp && !insp->output.isNull()) {
                chooseInMenu(insp->output, QStringLiteral("Bus ") + QString::number(busMap.value(bus, bus)));
                bilan.routees += n;
            }
        }

        if (premiere.cl.color >= 0) {
            applyColor(premiere.cl.color);
            // A palette still open is closed by its window's close button.
            for (const AxElement& w : windows())
                if (LL::est(str(w, ax::Title), QStringLiteral("couleur"))) {
                    const AxElement fermer = accessibility().attribute(w, ax::CloseButton).element();
                    if (!fermer.isNull())
                        accessibility().performAction(fermer, ax::Press);
                    break;
                }
            frontMainWindow();
        }

        if (premiere.cl.icon >= 0)
            applyIcon(premiere.cl.icon);

        const auto label = labels.constFind(premiere.stem);
        if (label != labels.cend()) {
            assignGroup(*label);
            bilan.groupees += n;
        }

        QString ligne = QStringLiteral("famille ") + (famille.isEmpty() ? QStringLiteral("?") : famille) + QStringLiteral(" : ")
                        + QString::number(n) + QStringLiteral(" piste(s), couleur ") + QString::number(premiere.cl.color)
                        + QStringLiteral(", Bus ") + QString::number(bus);
        if (label != labels.cend())
            ligne += QStringLiteral(", groupe « ") + *label + QStringLiteral(" »");
        log(ligne);
    }
}
