#pragma once

// The Kontakt 8 application on the simulated desktop, as the automation meets it:
//
// - it is opened by its bundle path (the constructor registers a launcher); a
//   splash shows at once, the main window (layer 0) after a delay, possibly on
//   another desktop, minimised or hidden until it is activated, un-minimised or
//   unhidden; a "What's new" window may cover it until its close cross is hit;
// - Kontakt draws its own interface: its texts are seen only through the screen
//   reading, and clicks land on what is drawn under the pointer. The header shows
//   "FILE" (or, in later versions, only the KONTAKT logo, whose menu holds a
//   "Files" entry); the File menu holds "Batch resave" or a variant;
// - "Batch resave" asks for confirmation ("… proceed?", "Yes"/"No") when set, then
//   opens the system's folder chooser (drawn by Kontakt's process at a panel layer,
//   or by the separate panel service), which answers accessibility: Command-Shift-G
//   opens its go-to field (its value settable or typed), Return goes to the typed
//   folder when it exists (an absolute path, or one from the home folder written
//   with a leading "~") and the chooser then shows its name, Return again
//   validates, Escape closes the field, then the chooser;
// - Kontakt then re-saves every instrument (".nki" in any case) under the validated
//   folder, links followed, one after the other, each dated with the virtual clock,
//   with a "Progress" window meanwhile; "Content Missing" may stop it until "Ignore
//   this time", before a file or a while after the last one; a small "OK" dialog
//   may end it, or hold it, the progress still shown, until it is answered;
// - asked to quit, it quits, asks whether to save, or ignores the request; while a
//   dialog or the chooser is up, it ignores it.
//
// Its dialogs and the chooser are modal; clicks on the main window also do nothing
// while "What's new" or the progress of the batch is up.

#include "simdesktop/simdesktop.h"

namespace tt::sim {

class SimKontakt {
public:
    enum class Start { OnScreen, OtherDesktop, Minimised, Hidden };
    enum class ChooserOwner { Kontakt, PanelService };
    enum class OnQuit { Quits, AsksToSave, Ignores };

    struct Delays {
        int menuMs = 150;       // a menu opens after the click
        int dialogMs = 400;     // a dialog shows (the confirmation, the save question)
        int chooserMs = 400;    // the chooser shows after "Batch resave" or "Yes"
        int focusMs = 250;      // the go-to field takes the focus
        int navigateMs = 300;   // the chooser goes to the typed folder
        int closeMs = 300;      // a window goes after its button
        int startMs = 500;      // from the validation to the first file
        int quitMs = 600;       // from the quit request (or answer) to the end
    };

    struct Options {
        QString bundlePath = QStringLiteral("/Applications/Native Instruments/Kontakt 8/Kontakt 8.app");
        QString version = QStringLiteral("8.2.0");
        bool splash = true;                      // a 400 × 240 splash until the main window
        int windowDelayMs = 2500;                // launch to main window; negative: never
        QRectF mainFrame = QRectF(120, 60, 1200, 800);
        Start start = Start::OnScreen;
        bool whatsNew = false;
        QPointF whatsNewClose = QPointF(0.182, -0.048); // close cross from the title's centre, in fractions of the main window
        double crossSize = 8;
        bool fileText = true;                    // "FILE" in the header
        QStringList logoMenu = {QStringLiteral("New"),      QStringLiteral("Open..."), QStringLiteral("Files"), QStringLiteral("Library"),
                                QStringLiteral("Options..."), QStringLiteral("Help"),  QStringLiteral("Quit Kontakt")};
        QString logoFileEntry = QStringLiteral("Files"); // the logo menu's entry that opens the File menu
        QStringList fileMenu = {QStringLiteral("New instrument"), QStringLiteral("Load..."), QStringLiteral("Save"),
                                QStringLiteral("Save as..."),     QStringLiteral("Batch resave"), QStringLiteral("Collect samples...")};
        QString batchItem = QStringLiteral("Batch resave"); // the entry that starts the batch
        bool confirmation = true;
        QStringList confirmationLines = {QStringLiteral("This will resave multiple files."), QStringLiteral("Do you want to proceed?")};
        ChooserOwner chooserOwner = ChooserOwner::Kontakt;
        int chooserLayer = 8;
        QString openButton = QStringLiteral("Open");
        QString chooserStart;                    // the folder shown first; empty: the home folder
        bool goToValueSettable = true;
        // false: the chooser only goes into a folder on Return or "Open", never
        // chooses it (a chooser meant for files).
        bool choosesFolders = true;
        // What the go-to field makes of its text after each change (completion).
        std::function<QString(const QString&)> goToCompletion;
        int perFileMs = 1000;
        QList<int> contentMissingBefore;        // files (0-based; the count: after the last) before which "Content Missing" waits
        // "Content Missing" shows this long after the last file is re-saved
        // (negative: never) and holds the batch: the progress stays, and the batch
        // ends only once the alert is answered.
        int contentMissingAfterCopiesMs = -1;
        bool doneDialog = true;
        // The end dialog holds the batch: it shows over the progress, which stays
        // until OK (or Return, or Escape) is pressed; only then the batch ends.
        bool doneHoldsBatch = false;
        QString progressButton = QStringLiteral("Cancel"); // aborts the batch
        double progressWidth = 360;
        OnQuit onQuit = OnQuit::Quits;
        QStringList saveQuestion = {QStringLiteral("Do you want to save the changes made to the instrument?")};
        QStringList saveButtons = {QStringLiteral("Don't Save"), QStringLiteral("Cancel"), QStringLiteral("Save")};
        QString dontSave = QStringLiteral("Don't Save"); // the button that quits without saving
        QString cancelQuit = QStringLiteral("Cancel");
        Delays delays;
    };

    static inline const QString BundleId = QStringLiteral("com.native-instruments.Kontakt8");
    static inline const QString PanelServiceId = QStringLiteral("com.apple.appkit.xpc.openAndSavePanelService");
    // The bytes a re-saved instrument starts with.
    static inline const QByteArray ResavedMark = QByteArrayLiteral("KONTAKT 8 RESAVED\n");

    SimKontakt(SimDesktop& desktop, Options options);
    ~SimKontakt();
    SimKontakt(const SimKontakt&) = delete;
    SimKontakt& operator=(const SimKontakt&) = delete;

    // The running Kontakt; null before the first launch.
    SimApp* app() const;
    bool running() const;
    // Ended by forceTerminate rather than by itself.
    bool forced() const;
    int launches() const;

    NodePtr mainWindow() const;
    NodePtr chooser() const;
    NodePtr goToField() const;
    QString chooserFolder() const;
    bool batchRunning() const;

    // Files re-saved, in order (as reached under the validated folder).
    QStringList resaved() const;
    // The folders validated in the chooser.
    QStringList validated() const;
    // Texts clicked on what Kontakt draws (menus, buttons, crosses as "×"), in order.
    QStringList clicks() const;
    int closeClicksMissed() const;
    int quitRequests() const;
    int savesOnQuit() const;
    bool batchAborted() const;

    // Options of later launches (and of the running one where they apply).
    Options& options() { return m_options; }

private:
    struct Item {
        QString text;               // empty: drawn but not read (the logo, a cross)
        QRectF rect;                // screen points
        std::function<void()> onClick;
    };
    enum class Menu { None, File, Logo, LogoFile };

    SimApp& launch();
    void tick();
    void showMain();
    void showWhatsNew();
    void redraw();
    void place();
    void clickIn(const NodePtr& window, QPointF point);
    bool onKey(const InputEvent& e);
    bool modalUp() const;
    NodePtr addWindow(NodePtr window);
    // A window that holds Kontakt until it goes (its keys reach onKey).
    NodePtr modalWindow(const QRectF& frame);
    void removeWindow(NodePtr& window);
    void later(int ms, std::function<void()> action);

    QList<Item> mainItems() const;
    QList<Item> menuRows(const QStringList& entries, QPointF topLeft, double width, Menu kind) const;
    void choose(const QString& entry, Menu kind, int row);

    void startBatch();
    void showConfirmation();
    void showChooser();
    void openGoTo();
    void closeGoTo();
    void goToTyped();
    void setFieldValue(const QString& value);
    void navigate(const QString& folder);
    void validate();
    void cancelChooser();
    void runBatch(const QString& folder);
    void nextFile();
    void resaveFile(const QString& path);
    void finishBatch(bool aborted);
    void showContentMissing();
    void answerDone();

    void quitRequested();
    void quitNow();

    SimDesktop& m_desktop;
    Options m_options;
    SimApp* m_app = nullptr;
    SimApp* m_panelService = nullptr;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    int m_launches = 0;
    qint64 m_frontBeforeLaunch = 0;
    bool m_wasFront = false;
    bool m_offDesktop = false;
    bool m_minimised = false;
    bool m_quitting = false;

    NodePtr m_splash;
    NodePtr m_main;
    NodePtr m_whatsNew;
    NodePtr m_confirm;
    NodePtr m_chooser;
    NodePtr m_sheet;
    NodePtr m_field;
    NodePtr m_location;
    NodePtr m_listing;
    NodePtr m_progress;
    NodePtr m_alert;
    NodePtr m_done;
    NodePtr m_save;
    QMap<quint32, QList<Item>> m_items;

    Menu m_menu = Menu::None;
    QString m_chooserFolder;
    bool m_selectAll = false;
    QStringList m_queue;
    int m_nextFile = 0;
    int m_total = 0;
    QList<int> m_missingAnswered;
    enum class AfterCopies { None, Waiting, Shown, Answered };
    AfterCopies m_afterCopies = AfterCopies::None; // "Content Missing" after the last file
    bool m_batch = false;

    QStringList m_resaved;
    QStringList m_validated;
    QStringList m_clicks;
    int m_closeMissed = 0;
    int m_quitRequests = 0;
    int m_savesOnQuit = 0;
    bool m_aborted = false;
    bool m_quitByItself = false;
};

} // namespace tt::sim
