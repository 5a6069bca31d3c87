/*
 * Drives the folder dialog as a user would. Each test starts chooseFolder, finds the visible
 * dialog, accepts or rejects it, and only then waits for the task; waiting sooner would hang,
 * since nothing else closes the dialog.
 */
#include "platform/linux/QtFolderPicker.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

using namespace tavrinox;
using tavrinox::test::TempDir;

namespace {

// Looks again until a visible file dialog turns up, and returns null if none does in time, which
// callers must assert on. Hidden dialogs are passed over, so one closed earlier but not yet
// deleted is not mistaken for the new one.
QFileDialog* openDialog()
{
    QFileDialog* open = nullptr;
    test::waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                open = dialog;
            }
        }
        return open != nullptr;
    });
    return open;
}

} // namespace

TEST(QtFolderPicker, ShowsAFolderDialogAsRequestedAndReturnsTheChoice)
{
    TempDir dir;
    QDir().mkpath(dir.file("Chosen"));
    QtFolderPicker picker;

    FolderPickerRequest request;
    request.directory = dir.path();
    request.prompt = QStringLiteral("Choose Folder");
    auto task = picker.chooseFolder(request);
    QFileDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_FALSE(dialog->testOption(QFileDialog::ReadOnly));  // new folders allowed
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), request.prompt);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    dialog->selectFile(dir.file("Chosen"));
    // accept is protected in QFileDialog but public in QDialog. As it is virtual, the call through
    // the base class still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
    const std::optional<QString> chosen = QCoro::waitFor(task);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(QDir(*chosen).canonicalPath(), QDir(dir.file("Chosen")).canonicalPath());

    // The same picker is used a second time, and a cancelled dialog gives an empty optional.
    auto cancelled = picker.chooseFolder(request);
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    EXPECT_FALSE(QCoro::waitFor(cancelled));
}

TEST(QtFolderPicker, IsADialogOfTheWindowItWasAskedFrom)
{
    TempDir dir;
    QWidget window;
    window.show();
    // The request names no parent, so the active window is what the dialog can attach to; it has
    // to be set before the picker is called.
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    QtFolderPicker picker;
    FolderPickerRequest request;
    request.directory = dir.path();
    auto task = picker.chooseFolder(request);
    QFileDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &window);
    // Window modality blocks this window and not the whole application.
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    dialog->reject();
    EXPECT_FALSE(QCoro::waitFor(task));
}
