#pragma once

// Logic's tracks area on the simulated desktop: the ordered tracks of a project and
// the track headers Logic shows of them in its main window.
//
// The tracks: an ordered list, each track with a name, a kind and a level (0 at the
// top). A Track Stack (summing or folder) is a track whose members follow it one
// level deeper, up to the next track at its level or above; a stack is open or
// closed, and the members of a closed stack are not shown. Track numbers count
// every track, shown or not, so the numbers after a closed stack skip (3 A, 5 B).
//
// The view, as the accessibility tree gives it:
//
//   AXScrollArea                    area(): the target of the wheel
//     AXLayoutArea                  list(): the headers' parent
//       AXLayoutItem "Track 3 “Cors”"   one per shown track in view
//         AXDisclosureTriangle | AXButton (help naming the Track Stack)   a stack
//         AXImage                                                           a track
//         AXStaticText "Cors", AXButton "M", AXButton "S"
//       [AXGroup                    the scene's member groups: a stack's members
//         AXLayoutItem …]           held apart from their stack's header
//     AXScrollBar
//
// - The list is virtualised as Logic's is: only the headers of shown tracks that
//   lie in the area's visible part, or within the scene's margin of it, are in the
//   tree. Headers that come into view are added at the end of the list's children
//   (so the children are not in track order once the list has scrolled); those
//   that leave it are removed, and their elements vanish.
// - A header's label, its title or its description as the scene chooses, reads
//   `Piste 3 « Cors »` (no-break spaces inside the guillemets), `Track 3 “Cors”` or
//   `Pista 3 “Cors”` in Logic's language, or with straight double quotes, followed
//   by ", " and the track's further words when it has some.
// - A header's contents start at its track's indentation: a stack's disclosure
//   control, or a track's icon, then the name. Members are indented further than
//   their stack (the scene's indent per level). As the scene chooses, the headers
//   of a stack's members lie in a group of their own (one per stack, inside the
//   one that holds the stack) instead of beside the stack's header.
// - A vertical wheel event in pixels over the area scrolls the list by that many
//   points, clamped to its ends, the headers' frames following. A negative delta
//   shows later tracks, unless the scene reverses the wheel (the user's scrolling
//   preference). As the scene chooses, the wheel moves nothing (it ends up
//   elsewhere: a floating window over the point); the event is taken all the same.
// - A test may have the area stop telling its frame after some wheel events: its
//   position and size have no value from then on (the area moved or not); the
//   list and its headers are laid out as ever, and a wheel over them still
//   scrolls it.
// - A click on a header, on its name text or its empty part alike, selects its
//   track alone; with Shift, the shown tracks from the last track clicked plainly to
//   this one; with Command it adds the track to the selection or removes it.
//   Headers answer "AXSelected" (as the scene's selectionShown says) and refuse
//   every write. A click on a disclosure
//   control or on a button selects nothing.
// - A stack's disclosure control opens a closed stack and closes an open one when
//   clicked (down and up on it) or pressed ("AXPress"), and opens or closes it
//   when its "AXValue" is set to a number (non-zero: open). It tells the stack's
//   state as the scene chooses: "AXValue" 1 or 0, only "AXExpanded", or neither
//   (then it takes no value either). The scene may make it deaf to one of the
//   three ways: it takes the click, press or write and does nothing; a stack
//   marked stuck takes all three and stays as it is. Logic does it
//   in its own time (setPace). Under Logic's alert, writes do nothing, as clicks
//   and presses.
// - A drag that starts on a header's name area (not on its control or buttons)
//   moves its track with everything inside it, when the button comes up on
//   another shown header: in its upper part (the scene's share, half by default)
//   the track then sits right before that header, below it right after it and
//   what it holds, at that header's level (inside its stack when it is a member).
//   A drag that ends where no header is, on the track itself or inside it, moves
//   nothing. Logic does it in its own time (setPace).
// - Opening or closing a stack keeps the list and the headers still shown (the
//   members' headers come and go, the control tells the new state); any other
//   change of the tracks (set, added, changed, moved) rebuilds the list: a new list
//   element and new headers, as Logic does when its track list changes; the
//   elements read before vanish.
// - The inspected track, the one Logic's inspector shows, is the first selected
//   one; while none is selected, the one inspected last, as long as it remains.
//
// The scene's calls act at once; SimLogic delays what Logic does in its own time.

#include "simdesktop/simdesktop.h"

#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tt::sim {

class SimTracks {
public:
    enum class Kind { Audio, Instrument, Auxiliary, SummingStack, FolderStack };

    struct Track {
        QString name{};
        Kind kind = Kind::Instrument;
        int level = 0;          // 0 at the top; a stack's members one deeper than it
        bool open = true;       // a stack only: its members are shown
        QString more{};         // further words of the label, after ", "
        double height = 0;      // points; 0: the scene's track height
        int color = -1;         // index in Logic's palette of 96 track colours; -1: none given
        QString plugin{};       // the instrument plug-in on its channel strip ("Kontakt 8"); empty: none
        QString output{};       // what its output slot shows ("Bus 3"); empty: the stereo output
        int pluginInstance = 0; // which plug-in instance SimLogic keeps for it (its Kontakt 8); 0: none
        bool stuck = false;     // a stack only: its control takes every click, press or write and the stack stays as it is

        bool isStack() const { return kind == Kind::SummingStack || kind == Kind::FolderStack; }
        friend bool operator==(const Track&, const Track&) = default;
    };

    enum class Label { Title, Description };
    enum class Disclosure { Triangle, Button };
    // What a stack's disclosure control tells of its state: "AXValue" 1 or 0, only
    // "AXExpanded", or neither.
    enum class DisclosureState { Value, Expanded, Nothing };
    // The ways a disclosure control opens and closes its stack; one set false is
    // taken and ignored.
    struct Toggles {
        bool click = true;
        bool press = true;
        bool value = true;
    };

    // Which selected tracks' headers answer "AXSelected" true: all of them, only the
    // first, or none (Logic reading its selection back partly or not at all).
    enum class SelectionShown { All, First, None };

    // How Logic shows the list; set when the area is made.
    struct Scene {
        Label label = Label::Description;
        bool straightQuotes = false;
        Disclosure disclosure = Disclosure::Triangle;
        bool reversedWheel = false;     // a negative delta shows earlier tracks
        bool wheelMovesNothing = false; // the wheel over the area is taken and moves nothing
        double margin = 0;              // points beyond the visible part still in the tree
        double trackHeight = 44;
        QRectF area = QRectF(220, 140, 260, 700);   // where the area starts
        DisclosureState state = DisclosureState::Value;
        Toggles toggles = {};
        bool memberGroups = false;      // members' headers in a group of their stack's
        double indent = 16;             // points per level by which members' contents move right
        double dropBefore = 0.5;        // the upper share of a header where a drop goes before it
        SelectionShown selectionShown = SelectionShown::All;
        // By track name: how many plain clicks on its header select the next shown
        // track instead (the last shown track's, the one before it); counted down.
        QMap<QString, int> missedClicks{};
    };

    // Logic's words in its interface language.
    struct Words {
        QString track = QStringLiteral("Track");     // "Piste", "Track", "Pista"
        bool guillemets = false;                      // « » with no-break spaces
        QString list = QStringLiteral("Tracks");      // the list's description
        QString stackHelp = QStringLiteral("Show or hide the Track Stack’s subtracks");
        QString mute = QStringLiteral("Mute");
        QString solo = QStringLiteral("Solo");
    };

    // onWheel, when given, gets every wheel delta over the area instead of the
    // list scrolling at once: it calls wheel() when Logic gets to it.
    SimTracks(SimDesktop& desktop, Scene scene, Words words, std::function<void(qint32 delta)> onWheel = {});
    ~SimTracks();
    SimTracks(const SimTracks&) = delete;
    SimTracks& operator=(const SimTracks&) = delete;

    const Scene& scene() const { return m_scene; }
    // What Logic does in its own time (a disclosure control's toggle, a drag's
    // move) is handed to later, which runs it when Logic gets to it; at once until
    // set.
    void setPace(std::function<void(std::function<void()> action)> later);
    NodePtr area() const { return m_area; }
    NodePtr list() const;

    // count instrument tracks named "<prefix>1" … "<prefix><count>".
    static QList<Track> numbered(int count, const QString& prefix = QStringLiteral("T"));

    // ---- The tracks (each call rebuilds the list)
    void setTracks(const QList<Track>& tracks);
    // Appends a track; its index.
    int add(const Track& track);
    // Appends a stack at the top level with one member per name, one level deeper;
    // the stack's index.
    int addStack(const QString& name, const QStringList& members, Kind kind = Kind::SummingStack, bool open = true,
                 Kind memberKind = Kind::Instrument);
    // Opens or closes a stack (nothing for another track), as its disclosure
    // control does but at once.
    void setOpen(int index, bool open);
    // Replaces what a track is (its name, colour, plug-in ...) in place: it keeps
    // its position and its selection.
    void setTrack(int index, const Track& track);

    QList<Track> tracks() const;
    QStringList names() const;
    int count() const;
    // The tracks inside a stack, nested ones included, in order (empty for a track
    // that is not a stack).
    QList<int> members(int stack) const;
    // The stack that directly holds a track; -1 at the top level.
    int stackOf(int index) const;
    // The tracks shown: every stack that holds them is open.
    QList<int> shown() const;

    // ---- Selection
    QList<int> selected() const;
    QStringList selectedNames() const;
    // The scene's own selection; the next Shift-click ranges from nothing.
    void select(const QList<int>& indexes);
    // The track the inspector shows (see above); -1 when none.
    int inspected() const;

    // Called, under the desktop's lock, after every change of the tracks or of the
    // selection.
    void addObserver(std::function<void()> observer);
    // Called, under the desktop's lock, whenever the headers were laid out again:
    // the list scrolled, a stack opened or closed, the area moved, the tracks changed.
    void addViewObserver(std::function<void()> observer);

    // ---- Scrolling and headers
    // Moves or resizes the area (another pane takes part of the window): the list
    // keeps its position as far as its new height allows.
    void setAreaFrame(const QRectF& frame);
    QRectF areaFrame() const;
    // The list's scroll position in points from its top, and its largest value.
    double offset() const;
    double maxOffset() const;
    // What a wheel event of that delta does (nothing when the scene's wheel moves
    // nothing).
    void wheel(qint32 delta);
    // Once that many more wheel events over the area are taken (the last one
    // handled as usual), the area stops telling its frame (see above); at once
    // for 0.
    void loseAreaFrameAfter(int wheels);
    void scrollTo(double offset);
    // The header of a track while it is in the tree; null otherwise.
    NodePtr header(int index) const;
    // Where a shown track's header lies on screen now, in view or not; none for a
    // hidden track.
    std::optional<QRectF> headerFrame(int index) const;
    // A track's label as its header shows it.
    QString label(int index) const;

private:
    struct Entry {
        quint64 id = 0;
        Track track;
        bool selected = false;
    };

    void rebuild();
    void refresh();
    void loseAreaFrame();
    NodePtr makeHeader(int index, const QRectF& frame);
    NodePtr makeControl(const Entry& entry, const QRectF& frame);
    void showState(quint64 stackId);
    // Opens or closes a stack when Logic gets to it: to open, or the other way
    // round when none.
    void toggleLater(quint64 stackId, std::optional<bool> open);
    // Where a header's elements go: the list, or the scene's group of its stack.
    NodePtr containerFor(int index);
    void dropGroupsLeftEmpty();
    void dropped(quint64 id, const Drag& drag);
    // Moves a track and what it holds right before another, or right after it and
    // what it holds, at its level.
    void moveTrack(quint64 id, quint64 target, bool after);
    void click(quint64 id, quint64 flags);
    void showSelection();
    // The track a plain click on the track at index selects (Scene::missedClicks).
    int missedClick(int index);
    // What a track's header answers for "AXSelected".
    bool selectedShown(int index) const;
    void notify();
    int indexOf(quint64 id) const;
    double heightOf(const Track& track) const;
    double contentHeight() const;
    // For each track, whether a closed stack hides it.
    QList<bool> hidden() const;

    SimDesktop& m_desktop;
    Scene m_scene;
    Words m_words;
    std::function<void(qint32)> m_onWheel;
    QList<Entry> m_entries;
    quint64 m_nextId = 1;
    quint64 m_anchor = 0;               // the last track clicked plainly
    QMap<QString, int> m_missed;        // the missed clicks left, by track name
    quint64 m_inspected = 0;            // the last track inspected
    QList<std::function<void()>> m_observers;
    double m_offset = 0;
    QRectF m_areaFrame;
    NodePtr m_area;
    int m_frameLostAfter = 0;           // the wheel events until the area's frame is lost; 0: never
    bool m_areaFrameLost = false;
    NodePtr m_list;
    NodePtr m_scrollBar;
    QHash<quint64, NodePtr> m_headers;  // the headers in the tree, by track
    QHash<quint64, NodePtr> m_groups;   // the scene's member groups, by stack
    std::function<void(std::function<void()>)> m_later;
    QList<std::function<void()>> m_viewObservers;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace tt::sim
