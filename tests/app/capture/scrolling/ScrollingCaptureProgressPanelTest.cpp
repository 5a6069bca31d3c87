// The progress panel's buttons in every language: each label fits inside its bevel, the buttons
// keep their order and right edge, and the bar ends before them.

#include <QFontMetrics>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/capture/scrolling/ScrollingCaptureProgressPanel.h"

namespace tavrinox {
namespace {

TEST(ScrollingCaptureProgressPanel, ButtonsFitTheirLabelsInEveryLanguage)
{
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                       AppLanguage::spanish, AppLanguage::korean}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        ScrollingCaptureProgressPanel panel(language, false);
        for (QPushButton* button : {panel.finishButton(), panel.cancelButton()}) {
            EXPECT_GE(button->width(), 62);
            EXPECT_GE(button->width() - button->fontMetrics().horizontalAdvance(button->text()), 16)
                << button->text().toStdString();
        }
        EXPECT_EQ(panel.cancelButton()->geometry().right() + 1, 410);
        EXPECT_LE(panel.finishButton()->geometry().right() + 8, panel.cancelButton()->x());
        EXPECT_LE(panel.progressBar()->geometry().right() + 10, panel.finishButton()->x());
        EXPECT_GE(panel.progressBar()->x(), 18);
    }
}

} // namespace
} // namespace tavrinox
