#include "app/dialogs.h"
#include "app/dialoguesrapides.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QTreeView>
#include <QWindow>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// A message box of the request, its buttons in order (the first the default one).
QMessageBox* boite(const tt::AlertRequest& request, QWidget* parent, QList<QAbstractButton*>* boutons)
{
    auto* box = new QMessageBox(parent);
    switch (request.style) {
    case tt::AlertRequest::Style::Informational:
        box->setIcon(QMessageBox::Information);
        // The application's own icon, when it has one.
        if (!QApplication::windowIcon().isNull())
            box->setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
        break;
    case tt::AlertRequest::Style::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case tt::AlertRequest::Style::Critical:
        box->setIcon(QMessageBox::Critical);
        break;
    }
    // No alert of the program is rich text, and some show outside text (an update's
    // notes): both texts plain, never guessed from what they hold. The message box
    // passes its format to the message only, so the informative label is set too.
    box->setTextFormat(Qt::PlainText);
    box->setText(request.message);
    box->setInformativeText(request.informativeText);
    if (auto* informatif = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informatif->setTextFormat(Qt::PlainText);
    if (!request.checkBoxText.isEmpty())
        box->setCheckBox(new QCheckBox(request.checkBoxText, box));
    const QStringList textes = request.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : request.buttons;
    for (qsizetype i = 0; i < textes.size(); ++i) {
        QPushButton* b = box->addButton(textes.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::ActionRole);
        if (i == 0)
            box->setDefaultButton(b);
        *boutons << b;
    }
    return box;
}

int choix(const QMessageBox& box, const QList<QAbstractButton*>& boutons)
{
    const qsizetype i = boutons.indexOf(box.clickedButton());
    return i < 0 ? 0 : int(i);
}

// The application's top-level widgets that are windows of their own, in the order
// of its window list.
QList<QWidget*> fenetresApplication()
{
    QList<QWidget*> widgets;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::SplashScreen)
            continue;
        widgets << w;
    }
    QList<QWidget*> out;
    for (QWindow* fenetre : QGuiApplication::topLevelWindows()) {
        for (QWidget* w : std::as_const(widgets))
            if (w->windowHandle() == fenetre && !out.contains(w))
                out << w;
    }
    // Windows not made yet have no handle: they come last.
    for (QWidget* w : std::as_const(widgets))
        if (!out.contains(w))
            out << w;
    return out;
}

// A message box that returns at once, window-modal on parent, application-modal
// without one; done receives the button chosen.
void feuille(const tt::AlertRequest& request, QWidget* parent, std::function<void(int)> done)
{
    QList<QAbstractButton*> boutons;
    QMessageBox* box = boite(request, parent, &boutons);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, boutons, done = std::move(done)] {
        if (done)
            done(choix(*box, boutons));
    });
    if (parent) {
        box->open(); // window-modal
    } else {
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    }
}

// The folder a panel opens in: the one asked while it exists, else the program's
// default one (Qt would take the process's working folder).
QString depart(const QString& dossier)
{
    return !dossier.isEmpty() && QFileInfo(dossier).isDir() ? dossier : tt::defaultPanelFolder();
}

// The chooser, which may also accept the folder chosen (not only enter it) when
// both files and folders may be chosen.
class ChoixFichiers final : public QFileDialog {
public:
    ChoixFichiers(bool dossiersAussi, const QString& titre, const QString& depart)
        : QFileDialog(QApplication::activeWindow(), titre, depart)
        , m_dossiersAussi(dossiersAussi)
    {
        if (m_dossiersAussi)
            setOption(QFileDialog::DontUseNativeDialog, true);
    }
    void accept() override
    {
        const QStringList choisis = selectedFiles();
        if (m_dossiersAussi && choisis.size() == 1 && QFileInfo(choisis.first()).isDir()) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    bool m_dossiersAussi = false;
};

} // namespace

int QtDialogs::alert(const tt::AlertRequest& request)
{
    return alertAnswer(request).button;
}

tt::AlertAnswer QtDialogs::alertAnswer(const tt::AlertRequest& request)
{
    QList<QAbstractButton*> boutons;
    std::unique_ptr<QMessageBox> box(boite(request, nullptr, &boutons));
    box->exec();
    return tt::AlertAnswer{choix(*box, boutons), box->checkBox() && box->checkBox()->isChecked()};
}

void QtDialogs::alertSheet(const tt::AlertRequest& request, std::function<void(int)> done)
{
    feuille(request, QApplication::activeWindow(), std::move(done));
}

void QtDialogs::alertSheetOn(quintptr window, const tt::AlertRequest& request, std::function<void(int)> done)
{
    // The window may have gone since it was listed; it may be known by its widget or
    // by its window.
    QWidget* parent = nullptr;
    for (QWidget* w : fenetresApplication())
        if (reinterpret_cast<quintptr>(w) == window || reinterpret_cast<quintptr>(w->windowHandle()) == window)
            parent = w;
    feuille(request, parent, std::move(done));
}

std::optional<QString> QtDialogs::savePanel(const tt::SavePanelRequest& request)
{
    QFileDialog dialogue(nullptr, request.title, QDir(depart(request.startFolder)).filePath(request.proposedName));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setOption(QFileDialog::ReadOnly, !request.canCreateFolders);
    // A package is a folder on this side: the dialog must not ask to replace it.
    dialogue.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogue.selectedFiles().first();
}

QStringList QtDialogs::openPanel(const tt::OpenPanelRequest& request)
{
    ChoixFichiers dialogue(request.chooseFiles && request.chooseFolders, request.title, depart(request.startFolder));
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    if (!request.prompt.isEmpty())
        dialogue.setLabelText(QFileDialog::Accept, request.prompt);
    // The file dialog has no message line: the message heads it when there is no title.
    if (request.title.isEmpty())
        dialogue.setWindowTitle(request.message);
    if (request.chooseFolders && !request.chooseFiles) {
        dialogue.setFileMode(QFileDialog::Directory);
        dialogue.setOption(QFileDialog::ShowDirsOnly, true);
        if (request.multiple) {
            // Qt's own dialog, so that several folders can be chosen at once.
            dialogue.setOption(QFileDialog::DontUseNativeDialog, true);
            for (auto* vue : dialogue.findChildren<QAbstractItemView*>()) {
                if (qobject_cast<QListView*>(vue) || qobject_cast<QTreeView*>(vue))
                    vue->setSelectionMode(QAbstractItemView::ExtendedSelection);
            }
        }
    } else {
        dialogue.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (!request.suffixes.isEmpty()) {
        QStringList motifs;
        for (const QString& s : request.suffixes)
            motifs << QStringLiteral("*.") + s;
        dialogue.setNameFilter(motifs.join(u' '));
    }
    if (dialogue.exec() != QDialog::Accepted)
        return {};
    QStringList choisis = dialogue.selectedFiles();
    if (!request.multiple && choisis.size() > 1)
        choisis = choisis.mid(0, 1);
    return choisis;
}

// ---- The quick-patches controller's dialogues ----------------------------------------------------

QList<tt::FenetreApp> DialoguesRapidesQt::fenetres()
{
    QList<tt::FenetreApp> out;
    const QWidget* active = QApplication::activeWindow();
    bool principale = false;
    for (QWidget* w : fenetresApplication()) {
        const bool estPrincipale = !principale && w->isVisible() && qobject_cast<QMainWindow*>(w);
        principale = principale || estPrincipale;
        out << tt::FenetreApp{reinterpret_cast<quintptr>(w), w->windowTitle(), w == active, estPrincipale, w->isVisible()};
    }
    return out;
}
