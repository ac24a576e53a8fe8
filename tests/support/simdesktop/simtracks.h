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
//         [AXDisclosureTriangle | AXButton (help naming the Track Stack)]   stacks only
//         AXStaticText "Cors", AXButton "M", AXButton "S"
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
// - A vertical wheel event in pixels over the area scrolls the list by that many
//   points, clamped to its ends, the headers' frames following. A negative delta
//   shows later tracks, unless the scene reverses the wheel (the user's scrolling
//   preference).
// - A click on a header, on its name text or its empty part alike, selects its
//   track alone; with Shift, the shown tracks from the last track clicked plainly to
//   this one; with Command it adds the track to the selection or removes it.
//   Headers answer "AXSelected" and refuse every write. A click on a disclosure
//   control or on a button selects nothing.
// - Any change of the tracks (set, added, a stack opened or closed) rebuilds the
//   list: a new list element and new headers, as Logic does when its track list
//   changes; the elements read before vanish.
//
// The scene's calls act at once; SimLogic delays what Logic does in its own time.

#include "simdesktop/simdesktop.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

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

        bool isStack() const { return kind == Kind::SummingStack || kind == Kind::FolderStack; }
        friend bool operator==(const Track&, const Track&) = default;
    };

    enum class Label { Title, Description };
    enum class Disclosure { Triangle, Button };

    // How Logic shows the list; set when the area is made.
    struct Scene {
        Label label = Label::Description;
        bool straightQuotes = false;
        Disclosure disclosure = Disclosure::Triangle;
        bool reversedWheel = false;     // a negative delta shows earlier tracks
        double margin = 0;              // points beyond the visible part still in the tree
        double trackHeight = 44;
        QRectF area = QRectF(220, 140, 260, 700);   // where the area starts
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
    // Opens or closes a stack (nothing for another track).
    void setOpen(int index, bool open);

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

    // ---- Scrolling and headers
    // Moves or resizes the area (another pane takes part of the window): the list
    // keeps its position as far as its new height allows.
    void setAreaFrame(const QRectF& frame);
    QRectF areaFrame() const;
    // The list's scroll position in points from its top, and its largest value.
    double offset() const;
    double maxOffset() const;
    // What a wheel event of that delta does.
    void wheel(qint32 delta);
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
    NodePtr makeHeader(int index, const QRectF& frame);
    void click(quint64 id, quint64 flags);
    void showSelection();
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
    double m_offset = 0;
    QRectF m_areaFrame;
    NodePtr m_area;
    NodePtr m_list;
    NodePtr m_scrollBar;
    QHash<quint64, NodePtr> m_headers;  // the headers in the tree, by track
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace tt::sim
