// The simulated Logic's track chores: the Track menu's Delete Tracks beside
// Delete Track (either left out as the scene says), Command-Backspace, and the
// stem tracks a stems template brings.

#include "simdesktop/simlogic.h"

#include "platform/input.h"

namespace tt::sim {

namespace {
constexpr quint64 kModifiers = keys::CommandFlag | keys::ShiftFlag | keys::OptionFlag | keys::ControlFlag;
} // namespace

void SimLogic::installChores()
{
    const QString track = L3(QStringLiteral("Piste"), QStringLiteral("Track"), QStringLiteral("Pista"));
    if (m_options.chores.deleteTracksItem)
        addMenuItem(track, L3(QStringLiteral("Supprimer les pistes"), QStringLiteral("Delete Tracks"), QStringLiteral("Eliminar pistas")),
                    [this](Node&) { deleteTracks(); });
    if (!m_options.chores.deleteTrackItem)
        if (const NodePtr single = item({track, L3(QStringLiteral("Supprimer la piste"), QStringLiteral("Delete Track"), QStringLiteral("Eliminar pista"))}))
            single->detach();

    // Command-Backspace reaches this handler only with Logic in front and no alert
    // up; a text field of Logic that has the focus takes it as editing.
    m_app->onKey = [this, others = m_app->onKey](Node& application, const InputEvent& e) {
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::Delete && (e.flags & kModifiers) == keys::CommandFlag) {
            const NodePtr focused = m_app->focused.lock();
            if (focused && focused->editable && focused->root() == m_app->element)
                return true;
            if (front())
                later(m_options.delays.command, [this] { deleteTracks(); });
            return true;
        }
        return others ? others(application, e) : false;
    };
}

QList<SimTracks::Track> SimLogic::stemTracks()
{
    // The French labels as the stems template writes them, whatever Logic's language.
    static const QStringList labels{QStringLiteral("Cordes"),        QStringLiteral("Cuivres"),         QStringLiteral("Bois"),
                                    QStringLiteral("Percussions"),   QStringLiteral("Batterie"),        QStringLiteral("Guitares / Basses"),
                                    QStringLiteral("Harpe & Claviers"), QStringLiteral("Chœurs & Voix"), QStringLiteral("Synthés"),
                                    QStringLiteral("Sound design"),  QStringLiteral("Autres")};
    QList<SimTracks::Track> out;
    for (const QString& label : labels)
        out << SimTracks::Track{.name = QStringLiteral("STEM ") + label, .kind = SimTracks::Kind::Auxiliary};
    return out;
}

} // namespace tt::sim
