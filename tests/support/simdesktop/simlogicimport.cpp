// The simulated Logic's import of another project's tracks: File › Import › Logic
// Projects…, its file chooser with the go-to sheet, Logic's refusal and the import
// browser in the main window (simlogic.h, template import section).

#include "simdesktop/simlogic.h"

#include "platform/input.h"
#include "support/logicfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace tt::sim {

namespace {
// Builds File › Import › Logic Projects…. The menu item schedules Import::openChooser, a modal
// dialog in which Shift-Command-G opens a go-to sheet that sets the path. confirm then either
// refuses, through a delayed alert, a path that is already open, missing or unreadable, or later
// shows the browser in the front project's tracks window. The browser lists the importable tracks
// with per-row checkboxes seeded from m_importScene and filtered by four category boxes. Add
// inserts the ticked tracks after the selection and reports them to importedStrips. Delayed work
// captures generation and is dropped once the browser has been closed or shown again.
const QString kButton = QStringLiteral("AXButton");
const QString kCheckBox = QStringLiteral("AXCheckBox");
const QString kText = QStringLiteral("AXStaticText");
// Only these four modifier bits are compared, so other flag bits in an event never block a
// shortcut.
constexpr quint64 kModifiers = keys::CommandFlag | keys::ShiftFlag | keys::OptionFlag | keys::ControlFlag;

// Where the browser lies in the tracks window, and its rows.
const QRectF kBrowser(900, 100, 530, 780);
constexpr double kCategoryY = 110;
constexpr double kFirstRowY = 140;
constexpr double kRowStep = 22;
constexpr double kRowHeight = 18;
// Rows stop once one would end below this: rows start at 140 and are 22 apart, so the 32nd row
// starts at 822 and ends exactly at 840, while the 33rd, at 844, and every later row are cut off.
constexpr double kRowsEnd = 840;       // rows end above the buttons
constexpr double kFirstBoxX = 1150;
// Box i of a row sits at x 1150 + 22*i, so the sixth box (i = 5) is at 1260.
constexpr double kBoxStep = 22;

QString dataPath(const QString& package)
{
    // The data file that importable parses and makeTemplate writes.
    return package + QStringLiteral("/Alternatives/000/ProjectData");
}

QString trackListPath(const QString& package)
{
    return package + QStringLiteral("/Alternatives/000/Tracks.json");
}

QString kindName(SimTracks::Kind kind)
{
    // The value of the track list's "kind" field; every kind other than audio and auxiliary is
    // written as instrument.
    switch (kind) {
    case SimTracks::Kind::Audio: return QStringLiteral("audio");
    case SimTracks::Kind::Auxiliary: return QStringLiteral("aux");
    default: return QStringLiteral("instrument");
    }
}

// The type a row shows, which is also its category's.
QString typeText(SimTracks::Kind kind)
{
    // These texts must match the category keys set in showBrowser, because layout looks up a row's
    // category by this text; no row ever has the type Global.
    switch (kind) {
    case SimTracks::Kind::Audio: return QStringLiteral("Audio");
    case SimTracks::Kind::Auxiliary: return QStringLiteral("Aux.");
    default: return QStringLiteral("Inst.");
    }
}

// Titles of the row checkboxes in the simulated language; layout numbers any box past the sixth
// instead.
QStringList columns(SimLogic::Language language)
{
    switch (language) {
    case SimLogic::Language::French:
        return {QStringLiteral("Contenu"), QStringLiteral("Plug-ins"), QStringLiteral("Envois"), QStringLiteral("E/S"),
                QStringLiteral("Automation"), QStringLiteral("Réglages")};
    case SimLogic::Language::Spanish:
        return {QStringLiteral("Contenido"), QStringLiteral("Plug-ins"), QStringLiteral("Envíos"), QStringLiteral("E/S"),
                QStringLiteral("Automatización"), QStringLiteral("Ajustes")};
    case SimLogic::Language::English:
        break;
    }
    return {QStringLiteral("Content"), QStringLiteral("Plug-ins"), QStringLiteral("Sends"), QStringLiteral("I/O"),
            QStringLiteral("Automation"), QStringLiteral("Settings")};
}
} // namespace

// Holds one chooser and one browser at a time for SimLogic, through m_import; its callbacks
// capture this, so they rely on m_import staying alive while its nodes can be pressed.
struct SimLogic::Import {
    explicit Import(SimLogic& logic) : logic(logic) {}

    // One importable track with its per-column tick state; boxes, deaf and mixed all take the box
    // count the scene gives that track.
    struct Row {
        SimTracks::Track track;
        // Counted over every listed track, skipped stacks included, so the numbers shown can jump.
        int number = 0;          // in the project imported from
        QList<bool> boxes;
        // A deaf column ignores presses in pressBox.
        QList<bool> deaf;
        // Shows as value 2 and counts as ticked for anyTicked and add.
        QList<bool> mixed;       // showing the mixed state until pressed
    };

    SimLogic& logic;
    // The chooser.
    NodePtr chooser;
    NodePtr fileList;
    NodePtr importButton;
    NodePtr sheet;
    // Empty until goTo runs; confirm does nothing while it is empty.
    QString path;                // gone to
    // closeChooser gives the focus back to this element.
    std::weak_ptr<Node> focusBefore;
    // The browser.
    NodePtr browser;
    // Held weakly so the browser does not keep a closed project alive; add inserts only while the
    // project still exists.
    std::weak_ptr<Project> project;
    QString package;
    QList<Row> rows;
    // Maps a category title to whether its rows show; the keys are Global plus the three typeText
    // values.
    QMap<QString, bool> categories;
    // Kept across layouts, which add them again after clearing the browser's children.
    QList<NodePtr> categoryBoxes;
    NodePtr closeButton;
    NodePtr addButton;
    QList<NodePtr> moreAddButtons;   // the scene's other Add buttons
    qint64 addReadyMs = 0;           // Add stays disabled until then
    // Every package a browser was shown for, in order and with duplicates; importsRead returns
    // this list.
    QStringList read;
    quint64 generation = 0;      // a browser shown again makes the earlier's pending work moot

    // The tracks a project offers to import; none when its data file does not read.
    static std::optional<QList<SimTracks::Track>> importable(const QString& package)
    {
        // The data file must parse even when Tracks.json supplies the list, and a throw from the
        // parser means no tracks at all; without a list from trackList, the data's non-stack
        // tracks come back with only their names set.
        ProjetDirect::Projet data;
        try {
            data = ProjetDirect::ouvrirProjet(dataPath(package));
        } catch (...) {
            return std::nullopt;
        }
        if (std::optional<QList<SimTracks::Track>> listed = SimLogic::trackList(package))
            return listed;
        QList<SimTracks::Track> out;
        for (const SimTracks::Track& t : SimLogic::tracksOf(data))
            if (!t.isStack())
                out << SimTracks::Track{.name = t.name};
        return out;
    }

    QString L3(const char* fr, const char* en, const char* es) const
    {
        return logic.L3(QString::fromUtf8(fr), QString::fromUtf8(en), QString::fromUtf8(es));
    }

    // ---- The chooser

    void openChooser()
    {
        // Only one chooser at a time, and none while no project is open.
        if (chooser || logic.m_projects.empty())
            return;
        path.clear();
        const QString title = L3("Importer", "Import", "Importar");
        fileList = El(QStringLiteral("AXOutline")).frame({340, 200, 760, 400});
        chooser = El(QStringLiteral("AXWindow")).subrole(QStringLiteral("AXDialog")).title(title).frame({320, 140, 800, 520}).modal().add(fileList);
        chooser->add(El(kButton).title(L3("Annuler", "Cancel", "Cancelar")).frame({880, 620, 100, 24}).onPress([this](Node&) { closeChooser(); }));
        importButton = nullptr;
        // The scene decides whether the dialog has an Import button; without one, Return still
        // reaches confirm.
        if (logic.m_importScene.importButton) {
            importButton = El(kButton).title(title).attr(ax::Enabled, false).frame({1000, 620, 100, 24}).onPress([this](Node&) { confirm(); });
            chooser->add(importButton);
        }
        // The dialog and its file list both use this same handler.
        const Node::KeyHandler keysOfChooser = [this](Node&, const InputEvent& e) { return chooserKey(e); };
        chooser->onKey = keysOfChooser;
        fileList->onKey = keysOfChooser;
        logic.m_desktop.addWindow(*logic.m_app, chooser);
        // Saved after addWindow; closeChooser restores it.
        focusBefore = logic.m_app->focused;
        logic.m_app->focused = fileList;
    }

    bool chooserKey(const InputEvent& e)
    {
        // Returning true for every event, key-ups included, consumes all of them.
        if (e.kind != EventKind::KeyDown)
            return true;
        const quint64 mods = e.flags & kModifiers;
        // Shift-Command-G matches only with exactly those two of the four masked modifiers, so
        // adding Option stops it.
        if (e.keyCode == keys::G && mods == (keys::CommandFlag | keys::ShiftFlag)) {
            const std::weak_ptr<Node> weak = chooser;
            // The sheet appears after the scene's goTo delay, and only if the same chooser is
            // still open then; a closed or replaced chooser leaves weak expired or different from
            // chooser.
            logic.later(logic.m_importScene.goTo, [this, weak] {
                if (const NodePtr c = weak.lock(); c && c == chooser)
                    showSheet();
            });
        } else if (e.keyCode == keys::Escape && mods == 0) {
            if (sheet)
                closeSheet();
            else
                closeChooser();
        } else if (e.keyCode == keys::Return && mods == 0 && !sheet) {
            confirm();
        }
        return true;
    }

    void showSheet()
    {
        if (sheet)
            return;
        const ImportScene::Focus focus = logic.m_importScene.goToFocus;
        NodePtr field = El(focus == ImportScene::Focus::ComboBox ? QStringLiteral("AXComboBox") : QStringLiteral("AXTextField"))
                            .value(QString())
                            .settable(ax::Value)
                            .editable()
                            .frame({440, 190, 560, 22})
                            .onKey([this](Node& f, const InputEvent& e) {
                                // Key-ups and modified keys return false, so they are not consumed
                                // here.
                                if (e.kind != EventKind::KeyDown || (e.flags & kModifiers) != 0)
                                    return false;
                                if (e.keyCode == keys::Return) {
                                    goTo(f.text(ax::Value));
                                    return true;
                                }
                                if (e.keyCode == keys::Escape) {
                                    closeSheet();
                                    return true;
                                }
                                return false;
                            });
        sheet = El(QStringLiteral("AXSheet")).frame({420, 160, 600, 80}).add(field);
        chooser->add(sheet);
        // The scene picks where the focus lands; with Nothing, no element has focus while the
        // sheet is up.
        switch (focus) {
        case ImportScene::Focus::TextField:
        case ImportScene::Focus::ComboBox: logic.m_app->focused = field; break;
        case ImportScene::Focus::FileList: logic.m_app->focused = fileList; break;
        case ImportScene::Focus::Nothing: logic.m_app->focused.reset(); break;
        }
        // Lets the scene change how the field reads back and add a Go button once the sheet is in
        // place.
        logic.goToSheetShown(sheet, field);
    }

    void closeSheet()
    {
        if (!sheet)
            return;
        sheet->detach();
        sheet = nullptr;
        logic.m_app->focused = fileList;
    }

    void goTo(const QString& where)
    {
        // Any text, even empty, becomes the path and enables Import; confirm still ignores an
        // empty path.
        path = where;
        closeSheet();
        if (importButton)
            importButton->attrs.insert(ax::Enabled, true);
    }

    void closeChooser()
    {
        if (!chooser)
            return;
        chooser->detach();
        // Every reference is dropped, the sheet's included, so the next openChooser builds a fresh
        // dialog.
        chooser = nullptr;
        sheet = nullptr;
        fileList = nullptr;
        importButton = nullptr;
        logic.m_app->focused = focusBefore;
    }

    void confirm()
    {
        if (!chooser || path.isEmpty())
            return;
        const QString chosen = path;
        closeChooser();
        const QString name = QFileInfo(chosen).fileName();
        // Paths are compared after cleanPath, so "/a/b/" and "/a/b" count as the same package;
        // projects with no package never match.
        const QString clean = QDir::cleanPath(chosen);
        const bool open = std::any_of(logic.m_projects.cbegin(), logic.m_projects.cend(), [&clean](const ProjectPtr& p) {
            return !p->package.isEmpty() && QDir::cleanPath(p->package) == clean;
        });
        // The checks run in order: already open, missing, unreadable; only the first one that
        // fails shows an alert.
        if (open) {
            refuse(L3("Le projet « %1 » est déjà ouvert.", "The project “%1” is already open.", "El proyecto «%1» ya está abierto.").arg(name));
            return;
        }
        if (!QFileInfo::exists(chosen)) {
            refuse(L3("Importation impossible : « %1 » est introuvable.", "Import impossible: “%1” cannot be found.",
                      "No se puede importar: no se encuentra «%1».")
                       .arg(name));
            return;
        }
        std::optional<QList<SimTracks::Track>> tracks = importable(chosen);
        if (!tracks) {
            refuse(L3("Importation impossible : « %1 » n’est pas un projet lisible.", "Import impossible: “%1” is not a readable project.",
                      "No se puede importar: «%1» no es un proyecto legible.")
                       .arg(name));
            return;
        }
        // The tracks are moved into the closure, and the browser appears after the scene's browser
        // delay.
        logic.later(logic.m_importScene.browser, [this, chosen, tracks = std::move(*tracks)] { showBrowser(chosen, tracks); });
    }

    void refuse(const QString& text)
    {
        // Every alert is deferred by the scene's refusal delay.
        logic.later(logic.m_importScene.refusal, [this, text] { logic.showAlert({text}, {logic.okButton()}); });
    }

    // ---- The browser

    void showBrowser(const QString& from, const QList<SimTracks::Track>& tracks)
    {
        const ProjectPtr target = logic.front();
        // With no front project nothing is shown, and the package is not added to read.
        if (!target)
            return;
        closeBrowser();
        // closeBrowser has already bumped generation and this bumps it again, so any callback
        // scheduled by an earlier browser sees a mismatch and does nothing.
        ++generation;
        read << from;
        package = from;
        project = target;
        rows.clear();
        const ImportScene& scene = logic.m_importScene;
        int number = 0;
        for (const SimTracks::Track& t : tracks) {
            ++number;
            if (t.isStack())
                continue;
            Row row{t, number, {}, {}, {}};
            // A track the scene leaves out of boxesOf gets scene.boxes boxes; box i is ticked,
            // deaf or mixed if the scene's list for that name contains i.
            const int count = scene.boxesOf.value(t.name, scene.boxes);
            for (int i = 0; i < count; ++i) {
                row.boxes << scene.ticked.value(t.name).contains(i);
                row.deaf << scene.deaf.value(t.name).contains(i);
                row.mixed << scene.mixed.value(t.name).contains(i);
            }
            rows << row;
        }
        // Only Aux. starts as the scene says; the other categories start ticked.
        categories = {{QStringLiteral("Global"), true}, {QStringLiteral("Audio"), true}, {QStringLiteral("Inst."), true},
                      {QStringLiteral("Aux."), scene.auxTicked}};
        browser = El(QStringLiteral("AXGroup")).description(L3("Importer", "Import", "Importar")).frame(kBrowser);
        categoryBoxes.clear();
        double x = 910;
        for (const QString& c : {QStringLiteral("Global"), QStringLiteral("Audio"), QStringLiteral("Inst."), QStringLiteral("Aux.")}) {
            const double width = c == QLatin1String("Global") ? 60 : 52;
            // Boxes run from x 910 with 6 points between them: Global is 60 wide, so Audio starts
            // at 976, Inst. at 1034 and Aux. at 1092, and Aux. may sit lower by scene.auxBoxBelow.
            const double y = kCategoryY + (c == QLatin1String("Aux.") ? scene.auxBoxBelow : 0);
            categoryBoxes << El(kCheckBox).title(c).value(categories.value(c) ? 1.0 : 0.0).frame({x, y, width, kRowHeight}).onPress([this, c](Node& box) {
                categories[c] = !categories.value(c);
                box.attrs.insert(ax::Value, categories.value(c) ? 1.0 : 0.0);
                const quint64 g = generation;
                // The relayout waits for the command delay and is dropped if the browser changed
                // in the meantime.
                logic.later(logic.m_options.delays.command, [this, g] {
                    if (g == generation)
                        layout();
                });
            });
            x += width + 6;
        }
        closeButton = El(kButton).title(L3("Fermer", "Close", "Cerrar")).frame({1240, 850, 80, 22}).onPress([this](Node&) { closeBrowser(); });
        addButton = nullptr;
        moreAddButtons.clear();
        if (scene.addButton) {
            // The first frame goes to addButton and the rest to moreAddButtons; when the scene
            // gives no frames there is one Add button at the default place.
            const QList<QRectF> frames = scene.addButtons.isEmpty() ? QList<QRectF>{QRectF(1330, 850, 90, 22)} : scene.addButtons;
            for (const QRectF& f : frames) {
                NodePtr b = El(kButton).title(L3("Ajouter", "Add", "Añadir")).frame(f).onPress([this](Node&) { add(); });
                if (addButton)
                    moreAddButtons << b;
                else
                    addButton = b;
            }
        }
        // Add stays disabled until addReadyMs; with a positive delay, refreshAdd runs again once
        // that time has passed.
        addReadyMs = logic.m_desktop.clock().monotonicMs() + scene.addDisabledFor.count();
        if (scene.addDisabledFor.count() > 0) {
            const quint64 g = generation;
            logic.later(scene.addDisabledFor, [this, g] {
                if (g == generation)
                    refreshAdd();
            });
        }
        target->tracksWindow->add(browser);
        layout();
    }

    void closeBrowser()
    {
        if (browser)
            browser->detach();
        browser = nullptr;
        addButton = nullptr;
        moreAddButtons.clear();
        ++generation;
    }

    // The category boxes, then the rows of the categories ticked as they stand,
    // then the buttons. The boxes and the buttons stay; the rows are made anew.
    void layout()
    {
        if (!browser)
            return;
        // Copied because removeChild changes children during the loop.
        const auto shown = browser->children;
        for (const NodePtr& c : shown)
            browser->removeChild(c);
        for (const NodePtr& box : categoryBoxes)
            browser->add(box);
        const QStringList titles = columns(logic.m_options.language);
        double y = kFirstRowY;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const Row& row = rows.at(r);
            // Rows of hidden categories take no y slot, so the shown rows close up.
            if (!categories.value(typeText(row.track.kind)))
                continue;
            if (y + kRowHeight > kRowsEnd)
                break;
            browser->add(El(kText).value(QString::number(row.number)).frame({905, y, 24, kRowHeight}));
            browser->add(El(kText).value(typeText(row.track.kind)).frame({932, y, 38, kRowHeight}));
            browser->add(El(kText).value(row.track.name).frame({975, y, 170, kRowHeight}));
            for (qsizetype i = 0; i < row.boxes.size(); ++i) {
                // Past the six titles a box is described by its 1-based number, so index 6 becomes
                // 7.
                const QString column = i < titles.size() ? titles.at(i) : QString::number(i + 1);
                browser->add(El(kCheckBox)
                                 .description(column)
                                 .value(row.mixed.at(i) ? 2.0 : row.boxes.at(i) ? 1.0 : 0.0)
                                 .frame({kFirstBoxX + kBoxStep * double(i), y + 1, 16, 16})
                                 .onPress([this, r, i](Node& box) { pressBox(box, r, i); }));
            }
            y += kRowStep;
        }
        browser->add(closeButton);
        if (addButton)
            browser->add(addButton);
        for (const NodePtr& b : moreAddButtons)
            browser->add(b);
        refreshAdd();
    }

    void pressBox(Node& box, qsizetype r, qsizetype i)
    {
        // Indexes out of range and deaf boxes ignore the press.
        if (r >= rows.size() || i >= rows.at(r).boxes.size() || rows.at(r).deaf.at(i))
            return;
        // A mixed box is first cleared to unticked, so the toggle below leaves it ticked: a first
        // press on a mixed box shows 1.
        if (rows.at(r).mixed.at(i)) {
            rows[r].mixed[i] = false;
            rows[r].boxes[i] = false;
        }
        rows[r].boxes[i] = !rows.at(r).boxes.at(i);
        box.attrs.insert(ax::Value, rows.at(r).boxes.at(i) ? 1.0 : 0.0);
        refreshAdd();
    }

    bool anyTicked() const
    {
        return std::any_of(rows.cbegin(), rows.cend(), [](const Row& row) { return row.boxes.contains(true) || row.mixed.contains(true); });
    }

    void refreshAdd()
    {
        // Add is enabled only with at least one ticked or mixed box and once the delay has passed.
        const bool enabled = anyTicked() && logic.m_desktop.clock().monotonicMs() >= addReadyMs;
        if (addButton)
            addButton->attrs.insert(ax::Enabled, enabled);
        for (const NodePtr& b : moreAddButtons)
            b->attrs.insert(ax::Enabled, enabled);
    }

    void add()
    {
        QList<SimTracks::Track> chosen;
        // A row goes in whole if any of its boxes is ticked or mixed; which columns were ticked is
        // not passed on.
        for (const Row& row : rows)
            if (row.boxes.contains(true) || row.mixed.contains(true))
                chosen << row.track;
        const quint64 g = generation;
        // The insert waits for the command delay and is dropped if the browser was closed or shown
        // again first.
        logic.later(logic.m_options.delays.command, [this, g, chosen] {
            if (g != generation)
                return;
            // If the project closed in the meantime nothing is inserted, but importedStrips still
            // runs.
            if (const ProjectPtr p = project.lock())
                insert(*p->tracks, chosen);
            logic.importedStrips(package, chosen);
            switch (logic.m_importScene.afterAdd) {
            case ImportScene::AfterAdd::Closes: closeBrowser(); break;
            case ImportScene::AfterAdd::ClearsTicks: untickAll(); break;
            case ImportScene::AfterAdd::KeepsTicks: break;
            }
        });
    }

    // Every row's boxes unticked where they stand, the elements kept.
    void untickAll()
    {
        for (Row& row : rows) {
            row.boxes.fill(false);
            row.mixed.fill(false);
        }
        // Category boxes keep their values; every other checkbox in the browser is a row box and
        // is set back to 0.
        if (browser)
            for (const NodePtr& c : browser->children)
                if (c->role() == kCheckBox && !categoryBoxes.contains(c))
                    c->attrs.insert(ax::Value, 0.0);
        refreshAdd();
    }

    static void insert(SimTracks& tracks, QList<SimTracks::Track> chosen)
    {
        QList<SimTracks::Track> all = tracks.tracks();
        const QList<int> selected = tracks.selected();
        qsizetype at = all.size();
        int level = 0;
        // The tracks go right after the last selected track, or after the last index members gives
        // for it, at that track's level; with no selection they go at the end at level 0. For
        // example, with track 3 selected and members 4 and 5, two chosen tracks land at 6 and 7
        // and become the selection.
        if (!selected.isEmpty()) {
            const int last = selected.last();
            const QList<int> inside = tracks.members(last);
            at = (inside.isEmpty() ? last : inside.last()) + 1;
            level = all.at(last).level;
        }
        QList<int> added;
        for (SimTracks::Track& t : chosen) {
            t.level = level;
            added << int(at);
            all.insert(at++, t);
        }
        tracks.setTracks(all);
        tracks.select(added);
    }
};

void SimLogic::installImport()
{
    // Created before the menu item so that the item's callback can reach m_import.
    m_import = std::make_shared<Import>(*this);
    const QString file = L3(QStringLiteral("Fichier"), QStringLiteral("File"), QStringLiteral("Archivo"));
    m_importItem = addMenuItem({file, L3(QStringLiteral("Importer"), QStringLiteral("Import"), QStringLiteral("Importar")),
                                L3(QStringLiteral("Projets Logic…"), QStringLiteral("Logic Projects…"), QStringLiteral("Proyectos de Logic…"))},
                               [this](Node&) {
                                   // Without a chooser delay in the scene the item does nothing;
                                   // with one, the chooser opens after that delay.
                                   if (!m_importScene.chooser)
                                       return;
                                   later(*m_importScene.chooser, [this] { m_import->openChooser(); });
                               });
    m_importItem->attrs.insert(ax::Enabled, false);
}

// Writes a package that importable can read: a data file built from a default ProjectBuilder
// project, whatever tracks are given, and a Tracks.json listing each non-stack track's name and
// kind; it returns false on any failure, and a data file already committed stays in place.
bool SimLogic::makeTemplate(const QString& package, const QList<SimTracks::Track>& tracks)
{
    QJsonArray list;
    for (const SimTracks::Track& t : tracks)
        if (!t.isStack())
            list.append(QJsonObject{{QStringLiteral("name"), t.name}, {QStringLiteral("kind"), kindName(t.kind)}});
    // Creates the folders of the data file first.
    if (!QDir().mkpath(QFileInfo(dataPath(package)).absolutePath()))
        return false;
    QSaveFile data(dataPath(package));
    QSaveFile names(trackListPath(package));
    try {
        const QByteArray bytes = ProjetDirect::octetsProjet(test::logic::ProjectBuilder().projet());
        if (!data.open(QIODevice::WriteOnly) || data.write(bytes) != bytes.size() || !data.commit())
            return false;
    } catch (...) {
        return false;
    }
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("tracks"), list}}).toJson();
    return names.open(QIODevice::WriteOnly) && names.write(json) == json.size() && names.commit();
}

NodePtr SimLogic::importItem() const
{
    return m_importItem;
}

// These readers take the desktop mutex before reading m_import's state.
NodePtr SimLogic::importChooser() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_import->chooser;
}

NodePtr SimLogic::goToSheet() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_import->sheet;
}

NodePtr SimLogic::importBrowser() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_import->browser;
}

QString SimLogic::chooserPath() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_import->path;
}

QStringList SimLogic::importsRead() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_import->read;
}

} // namespace tt::sim
