/*
 * Starts the failure question for a "disk full" error as a coroutine, finds the sheet it shows
 * among the application's top-level widgets, and answers it with a button click or a stop request.
 * The awaited bool is true for "Return to annotations" and false for "Cancel" or a stop. Each
 * round waits until no sheet is visible, because the next round takes the first visible one it
 * finds.
 */
#include "app/output/flows/AnnotationOutputFailureAlert.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <stdexcept>

using namespace tavrinox;

namespace {

DesignedAlertSheet* shownAlert()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A hidden sheet that still exists is skipped, so it cannot pass for the one being asked
        // now.
        if (auto* box = dynamic_cast<DesignedAlertSheet*>(w); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

QAbstractButton* buttonTitled(DesignedAlertSheet* box, const QString& title)
{
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == title) {
            return b;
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
        DesignedAlertSheet* alert = nullptr;
        // The lambda stores the pointer while it polls. On a timeout the assertion leaves the test
        // before the null pointer is used.
        ASSERT_TRUE(test::waitUntil([&] { return (alert = shownAlert()) != nullptr; }));
        EXPECT_EQ(alert->title(), QStringLiteral("Output failed. Your annotations are preserved."));
        EXPECT_EQ(alert->message(), QStringLiteral("disk full"));
        if (c.press) {
            QAbstractButton* button = buttonTitled(alert, QString::fromUtf8(c.press));
            ASSERT_NE(button, nullptr);
            button->click();
        } else {
            stop.request_stop();
        }
        EXPECT_EQ(test::awaitTask(std::move(asking)), c.expected);
        EXPECT_TRUE(test::waitUntil([] { return shownAlert() == nullptr; }));
    }
}
