// The simulated Logic's mixer pane: shown and hidden in the front project's tracks
// window by the key X and by the View menu's item, with its view and width
// buttons, its row labels and one group of controls per strip.

#include "simdesktop/simlogic.h"

#include <algorithm>

namespace tt::sim {

namespace {
// Role names compared against node roles by the lookups below; kCheck is the mark that the
// Single-style menu item carries while the pane is shown.
const QString kGroup = QStringLiteral("AXGroup");
const QString kButton = QStringLiteral("AXButton");
const QString kSwitch = QStringLiteral("AXSwitch");
const QString kCheck = QStringLiteral("\u2713");

// The pane's place in the tracks window, and its rows' middles below its top.
constexpr qreal kTop = 560;
// Each row value is a middle measured down from kTop, so the setting row's controls centre on y
// 600, and a control of kRowHeight spans 593 to 607.
constexpr qreal kSettingRow = 40;
constexpr qreal kInputRow = 60;
constexpr qreal kEffectRow = 80;
constexpr qreal kOutputRow = 100;
constexpr qreal kRowHeight = 14;
// The strips area, and a strip's pitch in it, wide and narrow.
constexpr qreal kStripsLeft = 260;
// A pitch includes a 2-point gap, because layoutMixerStrips makes each strip pitch - 2 wide: 74
// when wide, 44 when narrow.
constexpr qreal kWide = 76;
constexpr qreal kNarrow = 46;

// A control of a row, its frame centred on the row.
QRectF onRow(qreal row, qreal x, qreal width)
{
    // For example, onRow(kInputRow, 10, 20) gives the frame {10, 613, 20, 14}, whose middle is 560
    // + 60.
    return {x, kTop + row - kRowHeight / 2, width, kRowHeight};
}
} // namespace

// Copies the scene's strips, view and width into the live state once; from then on the pane's
// buttons and edits change only the live copies. The menu item must exist before refreshMixerItem
// runs, since that call writes its attributes without checking for null.
void SimLogic::installMixer()
{
    m_mixerStrips = m_options.mixer.strips;
    m_mixerView = m_options.mixer.view;
    m_mixerNarrow = m_options.mixer.narrow;
    const QString view = L3(QStringLiteral("Présentation"), QStringLiteral("View"), QStringLiteral("Visualización"));
    barItem(view);
    // The press is recorded as "View > <title>" at once, and the toggle reads the pane only when
    // it runs, so two quick presses show and then hide it.
    m_mixerItem = menu(view)->add(El(QStringLiteral("AXMenuItem")).attr(ax::Enabled, true).onPress([this, view](Node& item) {
        // The press is taken at once; the pane follows when Logic gets to it.
        m_pressed << view + QStringLiteral(" > ") + item.title();
        later(m_options.delays.command, [this] { setMixerShown(!mixerPane()); });
    }));
    refreshMixerItem();
    installMixerOptions();

    // X reaches Logic only when no text field took it as typing.
    m_app->onKey = [this, others = m_app->onKey](Node& application, const InputEvent& e) {
        // Only a bare X counts: any modifier flag passes the key to the handler that was installed
        // before.
        if (e.kind == EventKind::KeyDown && e.keyCode == keys::X && e.flags == 0) {
            // With no front project the key is still consumed and nothing happens.
            if (front())
                later(m_options.delays.command, [this] { setMixerShown(!mixerPane()); });
            return true;
        }
        return others ? others(application, e) : false;
    };
}

NodePtr SimLogic::mixerItem() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_mixerItem;
}

// Looked up afresh by role and description among the front tracks window's children, so once the
// pane is detached this returns null at once.
NodePtr SimLogic::mixerPane() const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr project = front();
    if (!project)
        return nullptr;
    const QString label = L3(QStringLiteral("Table de mixage"), QStringLiteral("Mixer"), QStringLiteral("Mezclador"));
    for (const NodePtr& c : project->tracksWindow->children)
        if (c->role() == kGroup && c->text(ax::Description) == label)
            return c;
    return nullptr;
}

// Shows the pane at once, without the delay that the X key and the menu item wait for.
NodePtr SimLogic::showMixerPane()
{
    std::lock_guard lock(m_desktop.mutex());
    setMixerShown(true);
    return mixerPane();
}

void SimLogic::hideMixerPane()
{
    std::lock_guard lock(m_desktop.mutex());
    setMixerShown(false);
}

QList<SimLogic::MixerStrip> SimLogic::mixerStrips() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_mixerStrips;
}

void SimLogic::addMixerStrip(const MixerStrip& strip)
{
    std::lock_guard lock(m_desktop.mutex());
    m_mixerStrips << strip;
}

SimLogic::MixerView SimLogic::mixerView() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_mixerView;
}

bool SimLogic::mixerNarrow() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_mixerNarrow;
}

// Gives the strip groups only while the front window holds a pane; the area is held weakly and
// lapses when nothing else keeps it.
QList<NodePtr> SimLogic::mixerStripGroups() const
{
    std::lock_guard lock(m_desktop.mutex());
    const NodePtr area = m_stripsArea.lock();
    return area && mixerPane() ? area->children : QList<NodePtr>{};
}

NodePtr SimLogic::mixerNameField(const QString& strip) const
{
    std::lock_guard lock(m_desktop.mutex());
    for (const NodePtr& group : mixerStripGroups()) {
        // makeMixerStrip adds the name field last, and its current value is what gets compared, so
        // a field with uncommitted typing matches the typed text.
        const NodePtr field = group->children.isEmpty() ? nullptr : group->children.last();
        if (field && field->text(ax::Value) == strip)
            return field;
    }
    return nullptr;
}

// Takes no lock itself; showMixerPane and hideMixerPane take it before calling. Each show builds a
// new pane, so its strips are copied again and its scroll offset starts at zero.
void SimLogic::setMixerShown(bool shown)
{
    const ProjectPtr project = front();
    if (!project)
        return;
    const NodePtr pane = mixerPane();
    if (shown && !pane)
        project->tracksWindow->add(makeMixerPane());
    else if (!shown && pane)
        pane->detach();
    // The tracks area ends where the pane begins.
    layoutBesideLibrary();
    refreshMixerItem();
}

void SimLogic::refreshMixerItem()
{
    const bool shown = mixerPane() != nullptr;
    // The Single style keeps one title and shows the state with a check mark; the other style
    // swaps the title between Show and Hide.
    if (m_options.mixer.item == MixerItem::Single) {
        m_mixerItem->attrs.insert(ax::Title, L3(QStringLiteral("Table de mixage"), QStringLiteral("Mixer"), QStringLiteral("Mezclador")));
        if (shown)
            m_mixerItem->attrs.insert(ax::MenuItemMarkChar, kCheck);
        else
            m_mixerItem->attrs.remove(ax::MenuItemMarkChar);
        return;
    }
    m_mixerItem->attrs.insert(ax::Title, shown ? L3(QStringLiteral("Masquer la table de mixage"), QStringLiteral("Hide Mixer"), QStringLiteral("Ocultar mezclador"))
                                               : L3(QStringLiteral("Afficher la table de mixage"), QStringLiteral("Show Mixer"), QStringLiteral("Mostrar mezclador")));
}

El SimLogic::mixerRadios(const QStringList& titles, qsizetype selected, QRectF frame, std::function<void(qsizetype)> choose)
{
    El group = El(QStringLiteral("AXRadioGroup")).frame(frame);
    // The group's width is split evenly, so three titles over 240 give buttons at 220, 300 and
    // 380, each 78 wide.
    const qreal width = frame.width() / qreal(titles.size());
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // One button of the group selected at a time; Logic redraws the strips later.
        group.add(El(QStringLiteral("AXRadioButton")).title(titles.at(i)).value(i == selected ? 1.0 : 0.0)
                      .frame({frame.x() + width * qreal(i), frame.y(), width - 2, frame.height()})
                      .onPress([this, i, choose](Node& button) {
                          // The buttons' values are updated through the parent; a button with no
                          // parent only calls choose.
                          if (const NodePtr g = button.parent.lock())
                              for (const NodePtr& b : g->children)
                                  b->attrs.insert(ax::Value, b.get() == &button ? 1.0 : 0.0);
                          choose(i);
                      }));
    }
    return group;
}

NodePtr SimLogic::makeMixerPane()
{
    const QStringList views{L3(QStringLiteral("Unique"), QStringLiteral("Single"), QStringLiteral("Individual")),
                            L3(QStringLiteral("Pistes"), QStringLiteral("Tracks"), QStringLiteral("Pistas")),
                            L3(QStringLiteral("Tout"), QStringLiteral("All"), QStringLiteral("Todo"))};
    const QStringList widths{L3(QStringLiteral("Larges"), QStringLiteral("Wide"), QStringLiteral("Anchas")),
                             L3(QStringLiteral("Étroites"), QStringLiteral("Narrow"), QStringLiteral("Estrechas"))};
    // Strips are redrawn after delays.command, not when the button is pressed.
    const auto redraw = [this] { later(m_options.delays.command, [this] { layoutMixerStrips(); }); };
    El bar = El(kGroup).frame({210, kTop, 1230, 28});
    bar.add(mixerRadios(views, qsizetype(m_mixerView), {220, kTop + 4, 240, 20}, [this, redraw](qsizetype i) {
        // The pressed index is cast to MixerView, so the order of views must follow the enum's;
        // std::exchange returns the old view, so pressing the button that is already selected
        // redraws nothing.
        if (std::exchange(m_mixerView, MixerView(i)) != MixerView(i))
            redraw();
    }));
    addMixerMenuButtons(bar);
    addMixerFilters(bar);
    // Index 1 is the narrow button, matching the order of widths.
    bar.add(mixerRadios(widths, m_mixerNarrow ? 1 : 0, {480, kTop + 4, 160, 20}, [this, redraw](qsizetype i) {
        if (std::exchange(m_mixerNarrow, i == 1) != (i == 1))
            redraw();
    }));

    El labels = El(kGroup).frame({210, kTop + 28, 48, 312});
    const QList<std::pair<QString, qreal>> rows{
        {L3(QStringLiteral("Réglage"), QStringLiteral("Setting"), QStringLiteral("Ajuste")), kSettingRow},
        {L3(QStringLiteral("Entrée"), QStringLiteral("Input"), QStringLiteral("Entrada")), kInputRow},
        {L3(QStringLiteral("Effets audio"), QStringLiteral("Audio FX"), QStringLiteral("Efectos de audio")), kEffectRow},
        {L3(QStringLiteral("Sortie"), QStringLiteral("Output"), QStringLiteral("Salida")), kOutputRow}};
    for (const auto& [text, row] : rows)
        labels.add(El(QStringLiteral("AXStaticText")).value(text).frame(onRow(row, 212, 44)));

    const NodePtr area = El(QStringLiteral("AXScrollArea")).frame({kStripsLeft, kTop + 28, 1180, 312})
                             .onScroll([this](Node&, const InputEvent& e) { wheelMixer(e); });
    // Has to be set before layoutMixerStrips, which finds the area through it.
    m_stripsArea = area;
    releaseImportedStrips();
    // Takes a snapshot: strips added later by addMixerStrip go into m_mixerStrips only, so they
    // appear once the pane is shown again.
    m_paneStrips = m_mixerStrips;
    m_mixerOffset = 0;
    layoutMixerStrips();
    const NodePtr pane = El(kGroup)
                             .description(L3(QStringLiteral("Table de mixage"), QStringLiteral("Mixer"), QStringLiteral("Mezclador")))
                             .frame({210, kTop, 1230, 340})
                             .add(bar)
                             .add(labels)
                             .add(area);
    // Called again here because the call inside layoutMixerStrips finds no pane yet as the area's
    // parent and returns without a bar.
    placeMixerScrollBar();
    return pane;
}

void SimLogic::layoutMixerStrips()
{
    const NodePtr area = m_stripsArea.lock();
    if (!area)
        return;
    // Every strip group is dropped and built again, so nodes taken before a relayout no longer
    // belong to the pane.
    while (!area->children.isEmpty()) {
        const NodePtr last = area->children.last();
        area->removeChild(last);
    }
    const qreal pitch = m_mixerNarrow ? kNarrow : kWide;
    // Scrolled by the offset, kept within the strips listed.
    const QRectF view = area->frame.value_or(QRectF(kStripsLeft, kTop + 28, 1180, 312));
    // mixerMaxOffset sets the upper bound, so an offset left from a wider layout is pulled back
    // in.
    m_mixerOffset = std::clamp(m_mixerOffset, 0.0, mixerMaxOffset());
    // With offset 0 and wide strips, the strips start at x 264, 340, 416 and so on.
    qreal x = view.left() + 4 - m_mixerOffset;
    for (qsizetype i = 0; i < m_paneStrips.size(); ++i) {
        const MixerStrip& strip = m_paneStrips.at(i);
        // A skipped strip takes no place, so the strips after it close up.
        if ((m_mixerView != MixerView::All && !strip.track) || !mixerFilterShows(strip))
            continue;
        // A strip that is only partly visible still counts: with pitch 76 and x 190, its right
        // edge at 264 passes the area's left edge at 260.
        const bool inView = x + pitch - 2 > view.left() && x < view.right();
        if (inView || m_options.mixer.outOfViewInTree) {
            const NodePtr group = area->add(makeMixerStrip(strip, x, pitch - 2));
            // i indexes m_paneStrips, and the wiring uses the same index into m_mixerStrips as
            // well, so both lists have to stay in step.
            wireMixerSlots(group, i);
            wireMixerFields(group, i);
            keepSlotsInView(group, view);
        }
        // x moves on even for strips left out of the tree, so every strip keeps its place on
        // screen.
        x += pitch;
        // The single view: the first track's strip alone.
        if (m_mixerView == MixerView::Single)
            break;
    }
    placeMixerScrollBar();
}

NodePtr SimLogic::makeMixerStrip(const MixerStrip& strip, qreal x, qreal width)
{
    const SlotLabel labelAt = m_options.mixer.slotLabel;
    const SlotText textAt = m_options.mixer.slotText;
    // A slot button with its label and its text where the scene puts them.
    const auto slot = [&](const QString& label, const QString& text, const QRectF& frame) {
        El b = El(kButton).frame(frame);
        if (labelAt == SlotLabel::Description)
            b.description(label);
        else if (labelAt == SlotLabel::Help)
            b.help(label);
        if (!text.isEmpty())
            showSlotText(*b.node(), textAt, text);
        return b;
    };
    const auto toggle = [](const QString& title, const QRectF& frame) { return El(kButton).subrole(kSwitch).title(title).frame(frame); };

    El group = El(kGroup).frame({x, kTop + 30, width, 306});
    group.add(El(QStringLiteral("AXMenuButton")).title(L3(QStringLiteral("Réglage"), QStringLiteral("Setting"), QStringLiteral("Ajuste")))
                  .frame(onRow(kSettingRow, x + 2, width - 4)));
    group.add(toggle(L3(QStringLiteral("Contourner"), QStringLiteral("Bypass"), QStringLiteral("Omitir")), onRow(kInputRow, x + 2, 10)));
    // An instrument slot ends 14 points short of the strip's right edge to leave room for the open
    // button, which is 11 wide at x + width - 13.
    if (strip.kind == MixerStrip::Kind::Instrument) {
        group.add(slot(L3(QStringLiteral("Slot d’instrument"), QStringLiteral("Instrument slot"), QStringLiteral("Ranura de instrumento")), strip.input,
                       onRow(kInputRow, x + 14, width - 28)));
        group.add(El(kButton).title(L3(QStringLiteral("ouvrir"), QStringLiteral("open"), QStringLiteral("abrir"))).frame(onRow(kInputRow, x + width - 13, 11)));
    } else {
        group.add(slot(L3(QStringLiteral("Slot d’entrée"), QStringLiteral("Input slot"), QStringLiteral("Ranura de entrada")), slotShows(strip.input),
                       onRow(kInputRow, x + 14, width - 16)));
    }
    group.add(slot(L3(QStringLiteral("Slot d’effet audio 1"), QStringLiteral("Audio FX slot 1"), QStringLiteral("Ranura de efecto de audio 1")), {},
                   onRow(kEffectRow, x + 2, width - 4)));
    // An empty output falls back to the stereo output text.
    const QString output = strip.output.isEmpty() ? stripStereoOutput() : slotShows(strip.output);
    group.add(slot(L3(QStringLiteral("Slot de sortie"), QStringLiteral("Output slot"), QStringLiteral("Ranura de salida")), output,
                   onRow(kOutputRow, x + 2, width - 4)));
    const QString volume = L3(QStringLiteral("Volume"), QStringLiteral("Volume"), QStringLiteral("Volumen"));
    group.add(El(QStringLiteral("AXTextField")).description(volume).value(volumeText(strip.volume))
                  .frame({x + 2, kTop + 120, width - 4, 16}));
    group.add(El(QStringLiteral("AXSlider")).description(volume).value(strip.volume).frame({x + 2, kTop + 140, width - 4, 120}));
    group.add(toggle(QStringLiteral("M"), {x + 2, kTop + 265, width / 2 - 3, 14}));
    group.add(toggle(QStringLiteral("S"), {x + width / 2 + 1, kTop + 265, width / 2 - 3, 14}));
    // Escape ends the edit: the name comes back and the field lets the focus go.
    const QString name = strip.name;
    group.add(El(QStringLiteral("AXTextField")).description(L3(QStringLiteral("Nom"), QStringLiteral("Name"), QStringLiteral("Nombre")))
                  .value(name).editable().frame({x + 2, kTop + 314, width - 4, 18})
                  .onKey([this, name](Node& f, const InputEvent& e) {
                      if (e.kind != EventKind::KeyDown || e.keyCode != keys::Escape)
                          return false;
                      f.attrs.insert(ax::Value, name);
                      // Focus is cleared only if this field holds it.
                      if (m_app->focused.lock().get() == &f)
                          m_app->focused.reset();
                      return true;
                  }));
    return group;
}

} // namespace tt::sim
