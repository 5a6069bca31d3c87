#pragma once

// The small floating panel of a running scrolling capture: a title, a detail line, a bar for the
// joined height and the Finish and Cancel buttons, in the design's colours of the appearance in
// force (resolved when drawn, so it follows a switch). It never takes the focus from the
// application being scrolled. Built anew for every capture; GUI thread only.

#include "app/foundation/localization/AppLanguage.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace tavrinox {

class TavrinoxButton;
class TokenLabel;

// The joined height's bar: a track in the subtle fill, the part joined in the accent.
class ScrollingProgressBar : public QProgressBar {
public:
    explicit ScrollingProgressBar(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ScrollingCaptureProgressPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 128;

    // `translucent`: the corners may be transparent (a compositing manager runs).
    ScrollingCaptureProgressPanel(AppLanguage language, bool translucent);

    QLabel* detailLabel() const;
    // The detail line, cut in its middle to the line's width (whole for assistive tools); a
    // warning shows in the design's warning colour.
    void setDetail(const QString& text, bool warning);
    QProgressBar* progressBar() const { return progress_; }
    TavrinoxButton* finishButton() const { return finish_; }
    TavrinoxButton* cancelButton() const { return cancel_; }

signals:
    void finishRequested();
    void cancelRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool translucent_;
    TokenLabel* detail_ = nullptr;
    QProgressBar* progress_ = nullptr;
    TavrinoxButton* finish_ = nullptr;
    TavrinoxButton* cancel_ = nullptr;
};

} // namespace tavrinox
