#pragma once

// The small floating panel of a running scrolling capture: a title, a detail line, a bar for the
// joined height and the Finish and Cancel buttons. It never takes the focus from the application
// being scrolled. Built anew for every capture; GUI thread only.

#include "app/foundation/localization/AppLanguage.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tavrinox {

class ScrollingCaptureProgressPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 128;

    // `translucent`: the corners may be transparent (a compositing manager runs).
    ScrollingCaptureProgressPanel(AppLanguage language, bool translucent);

    QLabel* detailLabel() const { return detail_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* finishButton() const { return finish_; }
    QPushButton* cancelButton() const { return cancel_; }

signals:
    void finishRequested();
    void cancelRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool translucent_;
    QLabel* detail_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* finish_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace tavrinox
