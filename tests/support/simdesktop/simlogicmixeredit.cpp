// The simulated Logic's mixer strips selected by a click on their name, and their
// name and volume fields edited after a double-click (simlogic.h, mixer pane
// section).

#include "simdesktop/simlogic.h"

#include <cmath>

namespace tt::sim {

namespace {
const QString kTextField = QStringLiteral("AXTextField");
// The loudest a fader goes, in dB.
constexpr double kMaxVolume = 6.0;
} // namespace

QStringList SimLogic::mixerSelection() const
{
    std::lock_guard lock(m_desktop.mutex());
    // Indexes are sorted, and any index beyond the live strips is dropped rather than read.
    QList<qsizetype> indexes = m_mixerSelected;
    std::sort(indexes.begin(), indexes.end());
    QStringList out;
    for (const qsizetype i : indexes)
        if (i < m_mixerStrips.size())
            out << m_mixerStrips.at(i).name;
    return out;
}

NodePtr SimLogic::mixerVolumeField(const QString& strip) const
{
    std::lock_guard lock(m_desktop.mutex());
    const QString volume = L3(QStringLiteral("Volume"), QStringLiteral("Volume"), QStringLiteral("Volumen"));
    for (const NodePtr& group : mixerStripGroups()) {
        // The strip is found through its name field, which is its last child, and its volume field
        // by description.
        const NodePtr name = group->children.isEmpty() ? nullptr : group->children.last();
        if (!name || name->text(ax::Value) != strip)
            continue;
        for (const NodePtr& c : group->children)
            if (c->role() == kTextField && c->text(ax::Description) == volume)
                return c;
    }
    return nullptr;
}

QString SimLogic::volumeText(double volume) const
{
    // One decimal: -0.04 rounds to "-0.0", which is shown as "0.0", and any language other than
    // English uses a comma, so 3.5 reads "3,5".
    QString text = QString::number(volume, 'f', 1);
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    if (m_options.language != Language::English)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// Runs for each strip group on every layout, so these handlers are set again on every new node.
void SimLogic::wireMixerFields(const NodePtr& group, qsizetype index)
{
    // makeMixerStrip puts the name field last and the volume field before the fader.
    const NodePtr name = group->children.isEmpty() ? nullptr : group->children.last();
    if (!name || name->role() != kTextField)
        return;
    const QString volumeLabel = L3(QStringLiteral("Volume"), QStringLiteral("Volume"), QStringLiteral("Volumen"));
    NodePtr volume;
    for (const NodePtr& c : group->children)
        if (c->role() == kTextField && c->text(ax::Description) == volumeLabel) {
            volume = c;
            break;
        }

    const std::weak_ptr<Node> weakName = name;
    name->onClick = [this, index](Node& field, const InputEvent& e) {
        // A single click selects the strip; a double click opens the name field in the way the
        // scene's nameEdit option sets.
        if (e.clickCount >= 2)
            openMixerField(field.shared_from_this(), m_options.mixer.nameEdit);
        else
            selectMixerStrip(index);
    };
    // Escape is makeMixerStrip's: the name back and the focus let go.
    name->onKey = [this, index, escape = name->onKey](Node& field, const InputEvent& e) {
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::Return && e.flags == 0) {
            const QString typed = field.text(ax::Value);
            if (m_app->focused.lock().get() == &field)
                m_app->focused.reset();
            renameMixerStrip(index, typed);
            return true;
        }
        return escape ? escape(field, e) : false;
    };
    if (!volume)
        return;
    volume->editable = true;
    volume->onClick = [this, weakName](Node& field, const InputEvent& e) {
        if (e.clickCount < 2)
            return;
        // Depending on the scene, a double click on the volume opens the name field instead.
        if (!m_options.mixer.volumeOpensName) {
            openMixerField(field.shared_from_this(), m_options.mixer.volumeEdit);
            return;
        }
        if (const NodePtr n = weakName.lock())
            openMixerField(n, m_options.mixer.nameEdit);
    };
    volume->onKey = [this, index](Node& field, const InputEvent& e) {
        // Return commits the typed level; Escape relays the strips out, which resets the field to
        // volumeText of the stored level.
        if (e.kind != EventKind::KeyDown || e.flags != 0 || (e.keyCode != keys::Return && e.keyCode != keys::Escape))
            return false;
        const QString typed = field.text(ax::Value);
        if (m_app->focused.lock().get() == &field)
            m_app->focused.reset();
        if (e.keyCode == keys::Return)
            setMixerVolume(index, typed);
        else
            layoutMixerStrips();   // the level shown again
        return true;
    };
}

void SimLogic::openMixerField(const NodePtr& field, FieldEdit edit)
{
    if (edit == FieldEdit::NoField)
        return;
    // In KeepsText mode the field turns non-editable, and its setter stores only the selection
    // range, takes any string as selected text without storing it, and takes focus when Focused is
    // set true.
    if (edit == FieldEdit::KeepsText) {
        // It takes every write and every key and shows its text still.
        field->editable = false;
        field->onSet = [this](Node& n, const QString& name, const AxValue& value) {
            if (name == ax::SelectedTextRange) {
                if (!std::get_if<AxRange>(&value))
                    return AxStatus::IllegalArgument;
                n.attrs.insert(name, value);
                return AxStatus::Success;
            }
            if (name == ax::SelectedText)
                return std::get_if<QString>(&value) ? AxStatus::Success : AxStatus::IllegalArgument;
            if (name == ax::Focused) {
                if (const bool* on = std::get_if<bool>(&value); on && *on)
                    m_app->focused = n.shared_from_this();
                return AxStatus::Success;
            }
            return AxStatus::AttributeUnsupported;
        };
    }
    // The caret after the text: nothing selected until the range is set.
    field->attrs.insert(ax::SelectedTextRange, AxRange{field->text(ax::Value).size(), 0});
    m_app->focused = field;
}

void SimLogic::selectMixerStrip(qsizetype index)
{
    // The selection always becomes this one index, even one out of range, which mixerSelection
    // then drops.
    m_mixerSelected = {index};
    if (index >= m_mixerStrips.size() || !m_mixerStrips.at(index).track)
        return;
    // Logic selects the strip's track with it.
    const ProjectPtr project = front();
    if (!project || !project->tracks)
        return;
    // The track is matched by name, so with duplicate names the first one is selected.
    if (const int track = int(project->tracks->names().indexOf(m_mixerStrips.at(index).name)); track >= 0)
        project->tracks->select({track});
}

void SimLogic::renameMixerStrip(qsizetype index, const QString& typed)
{
    // A name that is blank after trimming changes nothing, yet the relayout below still puts the
    // old name back in the field.
    const QString name = typed.trimmed();
    if (!name.isEmpty() && index < m_mixerStrips.size()) {
        const MixerStrip before = m_mixerStrips.at(index);
        for (QList<MixerStrip>* list : {&m_paneStrips, &m_mixerStrips})
            if (index < list->size())
                (*list)[index].name = name;
        const ProjectPtr project = front();
        if (before.track && project && project->tracks) {
            // The track is looked up by the strip's name before the rename, and only that track is
            // renamed.
            if (const int track = int(project->tracks->names().indexOf(before.name)); track >= 0) {
                SimTracks::Track t = project->tracks->tracks().at(track);
                t.name = name;
                project->tracks->setTrack(track, t);
            }
        }
    }
    layoutMixerStrips();
}

void SimLogic::setMixerVolume(qsizetype index, const QString& typed)
{
    QString text = typed.trimmed();
    // A comma is accepted, so "-3,5" reads -3.5; text that does not parse leaves the volume as it
    // was, and the relayout shows that level again.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double level = text.toDouble(&ok);
    if (ok && std::isfinite(level))
        for (QList<MixerStrip>* list : {&m_paneStrips, &m_mixerStrips})
            if (index < list->size())
                (*list)[index].volume = std::min(level, kMaxVolume);
    layoutMixerStrips();
}

} // namespace tt::sim
