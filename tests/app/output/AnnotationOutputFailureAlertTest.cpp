/*
 * Shows the alert for a failed output and answers it as a user would, by a button or by stopping
 * the capture. The task must put the box on screen before it is awaited, so each case first polls
 * for a visible box, then acts, and only then collects the answer. Returning to the annotations
 * gives true; cancelling and stopping both give false.
 */
#include "app/output/flows/AnnotationOutputFailureAlert.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

using namespace tavrinox;

namespace {

// Invisible boxes are skipped, so one that was answered but not yet deleted does not count as
// shown.
QMessageBox* shownAlert()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

QPushButton* buttonTitled(QMessageBox* box, const QString& title)
{
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == title) {
            return qobject_cast<QPushButton*>(b);
        }
    }
    return nullptr;
}

} // namespace

TEST(AnnotationOutputFailureAlert, AnswersWithTheChosenButtonOrACancelOnStop)
{
    struct Case {
        const char* press;  // none: the capture is stopped instead
        bool expected;
    } cases[] = {{"Return to annotations", true}, {"Cancel", false}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press ? c.press : "stopped");
        std::stop_source stop;
        AppStrings strings;
        strings.language = AppLanguage::english;
        QCoro::Task<bool> asking = presentAnnotationOutputFailureAlert(
            std::make_exception_ptr(std::runtime_error("disk full")), strings, stop.get_token());
        // The question waits in the caller's own event loop.
        QMessageBox* alert = nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return (alert = shownAlert()) != nullptr; }));
        EXPECT_EQ(alert->text(), QStringLiteral("Output failed. Your annotations are preserved."));
        if (c.press) {
            QPushButton* button = buttonTitled(alert, QString::fromUtf8(c.press));
            ASSERT_NE(button, nullptr);
            button->click();
        } else {
            stop.request_stop();
        }
        // A task can only be moved, and awaiting it runs the event loop until the answer is there.
        EXPECT_EQ(test::awaitTask(std::move(asking)), c.expected);
        // Without this wait the next case could find the old box and press its button.
        EXPECT_TRUE(test::waitUntil([] { return shownAlert() == nullptr; }));
    }
}
