#pragma once

// Screen-sized pixmaps of one depth kept in the X server between captures. A fresh pixmap costs
// the server a page fault per 4 KiB page on its first write (a 4K screen: over 8000), with
// every client waiting; captures that follow each other reuse the last ones, and the idle
// release gives them back. Any thread.

#include <xcb/xcb.h>

#include <QList>
#include <QMutex>
#include <QSize>

#include <memory>

namespace tavrinox {

class X11PixmapPool {
public:
    X11PixmapPool(std::shared_ptr<xcb_connection_t> connection, xcb_drawable_t root, std::uint8_t depth);
    ~X11PixmapPool();
    X11PixmapPool(const X11PixmapPool&) = delete;
    X11PixmapPool& operator=(const X11PixmapPool&) = delete;

    // A pixmap of that size, a kept one when there is one; 0 when the server has no room.
    xcb_pixmap_t take(QSize size);
    // Kept for the next capture (up to a few), else freed.
    void give(xcb_pixmap_t pixmap, QSize size);
    // Frees the kept ones.
    void releaseIdle();
    std::size_t keptCount();

    xcb_connection_t* connection() const { return c_.get(); }
    std::uint8_t depth() const { return depth_; }

private:
    struct Kept {
        xcb_pixmap_t id;
        QSize size;
    };
    static constexpr qsizetype kKept = 4;  // a frozen copy and its veiled one for two monitors

    std::shared_ptr<xcb_connection_t> c_;
    xcb_drawable_t root_;
    std::uint8_t depth_;
    QMutex mutex_;
    QList<Kept> kept_;
};

} // namespace tavrinox
