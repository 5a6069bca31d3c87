/*
 * Shows a dialog for one folder, or for one existing file when the request allows files, and
 * returns the choice from a coroutine. open() returns at once and co_await suspends until the
 * dialog finishes, so the event loop keeps running. An empty result means it was cancelled or
 * nothing was selected.
 */
#include "platform/linux/QtFolderPicker.h"

#include "platform/FileDialogHistory.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace tavrinox {

QCoro::Task<std::optional<QString>> QtFolderPicker::chooseFolder(FolderPickerRequest request)
{
    QWidget* parent = parent_;
    if (!parent) {
        // A dialog of the window it was asked from; a closing window would take the dialog with it.
        QWidget* active = QApplication::activeWindow();
        parent = active && active->isVisible() ? active : nullptr;
    }
    makeFileDialogHistoryPrivate();
    // The parent may be destroyed during the wait and take the dialog along; the QPointer then
    // turns null, hence the checks afterwards.
    QPointer<QFileDialog> dialog = new QFileDialog(parent);
    // The selection is read after the dialog has closed, so closing must not delete it.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(request.canChooseFiles ? QFileDialog::ExistingFile : QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, !request.canChooseFiles);
    dialog->setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
    if (!request.directory.isEmpty()) {
        dialog->setDirectory(request.directory);
    }
    if (!request.prompt.isEmpty()) {
        dialog->setLabelText(QFileDialog::Accept, request.prompt);
    }
    // Window modality blocks only the parent chain, so a dialog without a parent has to be
    // application-modal.
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open();

    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    std::optional<QString> chosen;
    if (dialog && result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        chosen = dialog->selectedFiles().constFirst();
    }
    if (dialog) {
        dialog->deleteLater();
    }
    co_return chosen;
}

} // namespace tavrinox
