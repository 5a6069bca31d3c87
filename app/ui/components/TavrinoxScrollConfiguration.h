#pragma once

// Hides the scrollers of the scrolling view around it and removes its background and insets.
// Every move, show or layout pass asks for a configuration; requests are coalesced into one series
// of three passes (at once, after 80 ms and after 250 ms), because scroll areas re-create or
// re-show their scrollers while they settle.

#include <QWidget>

class QAbstractScrollArea;

namespace tavrinox {

class TavrinoxScrollConfigurationView : public QWidget {
public:
    explicit TavrinoxScrollConfigurationView(QWidget* parent = nullptr);

    bool configurationScheduled() const { return configurationScheduled_; }
    int configurationPassCount() const { return passCount_; }

    void scheduleConfiguration();
    void configureScrollView();

    // The nearest scroll area at or above `widget`, or null.
    static QAbstractScrollArea* findScrollArea(QWidget* widget);

protected:
    bool event(QEvent* event) override;

private:
    bool configurationScheduled_ = false;
    int passCount_ = 0;
};

// Attaches a configuration view behind `content` (zero size, hidden from accessibility).
TavrinoxScrollConfigurationView* attachTavrinoxScrollConfiguration(QWidget* content);

} // namespace tavrinox
