#include "app/dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListView>
#include <QTreeView>
#include <QDir>
#include <QFileDialog>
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
    box->setText(request.message);
    box->setInformativeText(request.informativeText);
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

} // namespace

int QtDialogs::alert(const tt::AlertRequest& request)
{
    QList<QAbstractButton*> boutons;
    std::unique_ptr<QMessageBox> box(boite(request, nullptr, &boutons));
    box->exec();
    return choix(*box, boutons);
}

void QtDialogs::alertSheet(const tt::AlertRequest& request, std::function<void(int)> done)
{
    QList<QAbstractButton*> boutons;
    QMessageBox* box = boite(request, QApplication::activeWindow(), &boutons);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, boutons, done = std::move(done)] {
        if (done)
            done(choix(*box, boutons));
    });
    box->open();
}

std::optional<QString> QtDialogs::savePanel(const tt::SavePanelRequest& request)
{
    QFileDialog dialogue(nullptr, request.title, QDir(request.startFolder).filePath(request.proposedName));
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
    QFileDialog dialogue(QApplication::activeWindow(), request.title, request.startFolder);
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    if (!request.prompt.isEmpty())
        dialogue.setLabelText(QFileDialog::Accept, request.prompt);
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
