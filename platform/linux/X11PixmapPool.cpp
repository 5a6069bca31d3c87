/*
 * Recycles server pixmaps of one depth, which saves the round trip of creating one when a size
 * comes back. take removes a kept pixmap from the list or creates one, and the caller holds it
 * until give keeps or frees it. The mutex guards the list of kept pixmaps.
 */
#include "platform/linux/X11PixmapPool.h"

#include "platform/linux/XcbReply.h"

#include <QMutexLocker>

namespace tavrinox {

X11PixmapPool::X11PixmapPool(std::shared_ptr<xcb_connection_t> connection, xcb_drawable_t root, std::uint8_t depth)
    : c_(std::move(connection)), root_(root), depth_(depth)
{
}

X11PixmapPool::~X11PixmapPool() { releaseIdle(); }

xcb_pixmap_t X11PixmapPool::take(QSize size)
{
    {
        QMutexLocker lock(&mutex_);
        for (qsizetype i = 0; i < kept_.size(); ++i) {
            // Only an exact match will do, and the old content is not cleared.
            if (kept_[i].size == size) {
                return kept_.takeAt(i).id;
            }
        }
    }
    // Done outside the lock, so waiting for the server does not hold up other threads.
    xcb_connection_t* c = c_.get();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    const XcbError error(xcb_request_check(c, xcb_create_pixmap_checked(c, depth_, pixmap, root_,
                                                                        std::uint16_t(size.width()),
                                                                        std::uint16_t(size.height()))));
    return error ? 0 : pixmap;
}

void X11PixmapPool::give(xcb_pixmap_t pixmap, QSize size)
{
    // Lets a caller hand back the 0 of a failed take.
    if (!pixmap) {
        return;
    }
    {
        QMutexLocker lock(&mutex_);
        if (kept_.size() < kKept) {
            kept_.append(Kept{pixmap, size});
            return;
        }
    }
    xcb_free_pixmap(c_.get(), pixmap);
    xcb_flush(c_.get());
}

void X11PixmapPool::releaseIdle()
{
    QMutexLocker lock(&mutex_);
    for (const Kept& k : kept_) {
        xcb_free_pixmap(c_.get(), k.id);
    }
    kept_.clear();
    xcb_flush(c_.get());
}

std::size_t X11PixmapPool::keptCount()
{
    QMutexLocker lock(&mutex_);
    return std::size_t(kept_.size());
}

} // namespace tavrinox
