#pragma once

// Holds a page that is built anew from the current state whenever that state changes. Requests
// made in one turn of the event loop are coalesced into one rebuild; the new page keeps the
// scroll position, and the control that had keyboard focus (found by object name) gets it back.

#include <QWidget>

#include <functional>

namespace tavrinox {

class DesignedPage;

class RebuiltPageHost : public QWidget {
public:
    // The first page is built by the first rebuild(), once the owner is ready for `build`.
    explicit RebuiltPageHost(std::function<DesignedPage*()> build, QWidget* parent = nullptr);

    DesignedPage* page() const { return page_; }
    bool isRebuildScheduled() const { return scheduled_; }
    // Rebuilds at the next turn of the event loop.
    void scheduleRebuild();
    // Rebuilds now.
    void rebuild();

private:
    std::function<DesignedPage*()> build_;
    DesignedPage* page_ = nullptr;
    bool scheduled_ = false;
};

} // namespace tavrinox
