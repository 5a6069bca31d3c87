/*
 * Reads screen and window pixels from an X server and lists its monitors and windows. A capture
 * reads the current layout, turns its rectangle into root pixels and grabs them: small grabs into
 * one shared segment, large ones in bands, and large ones an overlay could show through a server
 * pixmap first. The image owns the buffer its pixels landed in, and dropping it hands a pooled
 * buffer back through returnSegment. Provider and images share the pool, so it can outlive the
 * provider. Failures are thrown as ScreenCapturePlatformError.
 */
#include "platform/linux/X11ScreenCaptureProvider.h"

#include "platform/linux/X11OverlayBackdrop.h"
#include "platform/linux/X11PixmapPool.h"
#include "platform/linux/X11UncoveringWatch.h"
#include "platform/linux/XcbWindowTree.h"
#include "platform/linux/XcbReply.h"
#include "core/memory/MappedBuffer.h"

#include <QGuiApplication>
#include <QHash>
#include <QMutexLocker>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QThread>

#include <xcb/composite.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

namespace tavrinox {

namespace {

template <typename T>
using Reply = XcbReply<T>;

[[noreturn]] void fail(const QString& description) { throw ScreenCapturePlatformError(description); }

// The code indexes the table directly, so the order of the names must stay: 8 gives BadMatch, 11
// gives BadAlloc. Codes past the table, such as those of extensions, come out as a number.
QString errorName(std::uint8_t code)
{
    static const char* const names[] = {"",         "BadRequest", "BadValue",  "BadWindow", "BadPixmap",
                                        "BadAtom",  "BadCursor",  "BadFont",   "BadMatch",  "BadDrawable",
                                        "BadAccess", "BadAlloc",  "BadColor",  "BadGC",     "BadIDChoice",
                                        "BadName",  "BadLength",  "BadImplementation"};
    if (code < std::size(names)) {
        return QString::fromLatin1(names[code]);
    }
    return QStringLiteral("error %1").arg(code);
}

[[noreturn]] void failWithXError(const XcbError& error, const QString& what)
{
    // A reply can be missing without an error, as when the connection breaks; the code is then 0
    // and the name empty.
    const QString name = errorName(error ? error->error_code : 0);
    fail(QStringLiteral("The X server could not %1 (%2).").arg(what, name));
}

// X's 32-bit BGRX/BGRA pixels to RGBA. Opaque visuals get alpha 255; ARGB visuals are already
// premultiplied.
__attribute__((optimize("O3"))) void convertPixels(const std::uint32_t* src, std::uint32_t* dst, std::size_t count,
                                                   bool keepAlpha)
{
    // Opaque visuals leave the fourth byte undefined, so it is forced to 255 for them. Or-ing with
    // 0 keeps the alpha of an ARGB visual.
    const std::uint32_t alphaMask = keepAlpha ? 0u : 0xFF000000u;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t v = src[i];
        // Green and alpha stay, red and blue change places: an opaque 0x00112233 becomes
        // 0xFF332211, which lies in little-endian memory as 11 22 33 FF. Each pixel is read before
        // the same index is written, so src and dst may be the same buffer.
        dst[i] = ((v | alphaMask) & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
    }
}

// With alpha at 255 premultiplied and plain pixels are the same, so this one format serves opaque
// screens and ARGB windows alike.
constexpr QImage::Format kFormat = QImage::Format_RGBA8888_Premultiplied;

// For a wanted 1920x1080, a 1919x1080 image gets a black column on the right and a 1921x1080 one
// loses its last column; a 960x540 one is scaled smoothly.
QImage fitTo(const QImage& image, QSize size)
{
    if (image.size() == size) {
        return image;
    }
    // Rounding differences of a pixel are cut or padded, never resampled.
    if (std::abs(image.width() - size.width()) <= 1 && std::abs(image.height() - size.height()) <= 1) {
        QImage out(size, kFormat);
        out.fill(Qt::black);
        QPainter p(&out);
        // Source replaces the black fill outright, so translucent pixels keep their alpha instead
        // of being blended with black.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image);
        return out;
    }
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A rectangle of points rarely covers whole pixels at a fractional scale: the pixels it touches
// are taken as they are rather than cut or padded to the size its points ask for.
QSize grabbedSizeWithinAPixel(QSize requested, QSize grabbed)
{
    // A request for 101x50 that grabbed 100x50 becomes 100x50, and fitTo then has nothing to do. A
    // request for 200x100 stays, and the grab is scaled up to it.
    return std::abs(requested.width() - grabbed.width()) <= 1 && std::abs(requested.height() - grabbed.height()) <= 1
        ? grabbed
        : requested;
}

QRect toQRect(const Rect& r)
{
    const Rect i = r.integral();
    // A null, non-finite or far-off rectangle must not reach the int conversion.
    constexpr double limit = double(1 << 30);
    // The limits are written as conditions that must hold and then negated: a NaN fails every
    // comparison and so ends in the failure too.
    if (i.isNull() || !(std::abs(i.minX()) <= limit && std::abs(i.minY()) <= limit && i.width() <= limit
                        && i.height() <= limit)) {
        fail(QStringLiteral("The capture rectangle is outside the screen."));
    }
    return QRect(int(i.minX()), int(i.minY()), int(i.width()), int(i.height()));
}

} // namespace

namespace {

// A buffer a grab lands in: a shared-memory segment the server writes into, or private memory
// the pixels are copied into as they come over the connection.
struct Segment {
    // The server's name for the segment, made by xcb_generate_id; stays 0 for private memory.
    std::uint32_t id = 0;
    // The kernel's id. It is marked for removal right after the server was asked to attach, so
    // from then on only the attachments keep the segment alive.
    int shmid = -1;
    // Null when no shared segment could be made; callers test this before they use the segment.
    std::uint8_t* address = nullptr;
    // Bytes allocated, which can be more than the grab needs when a larger buffer is reused.
    std::size_t size = 0;
    std::shared_ptr<MappedBuffer> privateMemory;  // set for private memory

    // An empty Segment counts as shared as well, so the address has to be tested first.
    bool isShared() const { return !privateMemory; }
};

// The buffers grabs land in. A grab's image keeps its buffer until the image is dropped, so the
// pixels are never copied again; the pool outlives the provider while such images exist.
struct SegmentPool {
    // Enough for the next freeze of a usual desktop, without holding much memory at rest.
    static constexpr std::size_t kKeptFreeBytes = std::size_t(64) << 20;

    // Guards the free list, its byte count and the server copies, and c as well: images may be
    // dropped on any thread while the provider goes away.
    QMutex mutex;
    xcb_connection_t* c = nullptr;  // null once the provider is gone
    // Buffers no image holds. freeBytes is the sum of their sizes, so both must change together
    // under the mutex.
    QList<Segment> free;
    std::size_t freeBytes = 0;

    // Picks the smallest free buffer of the wanted kind that is large enough: with 8, 4 and 6 MiB
    // free and 5 MiB wanted, the 6 MiB one goes out. Nothing when none fits; the caller then
    // allocates.
    std::optional<Segment> take(std::size_t size, bool shared)
    {
        QMutexLocker lock(&mutex);
        qsizetype best = -1;
        for (qsizetype i = 0; i < free.size(); ++i) {
            if (free[i].isShared() == shared && free[i].size >= size &&
                (best < 0 || free[i].size < free[best].size)) {
                best = i;
            }
        }
        if (best < 0) {
            return std::nullopt;
        }
        // The size has to be read before takeAt removes the entry.
        freeBytes -= free[best].size;
        return free.takeAt(best);
    }

    // Keeps the buffer while the total stays within the limit, else destroys it at once. Two
    // 3840x2160 grabs of 33,177,600 bytes each fit into the 67,108,864 allowed, a third does not.
    void give(const Segment& segment)
    {
        QMutexLocker lock(&mutex);
        // A null c means that the provider is gone: no later grab could use the buffer.
        if (c && freeBytes + segment.size <= kKeptFreeBytes) {
            free.append(segment);
            freeBytes += segment.size;
            return;
        }
        destroy(segment);
    }

    // Buffers held by images are not on the list and stay valid; they come back through give when
    // their image is dropped.
    void destroyFree()
    {
        QMutexLocker lock(&mutex);
        for (const Segment& segment : free) {
            destroy(segment);
        }
        free.clear();
        freeBytes = 0;
    }

    // Server copies of grabs (a pixmap each), by the address of the grab's pixels: what
    // showAsBackdrop shows. A copy goes back to the pixmaps with its grab's buffer.
    struct ServerCopy {
        xcb_pixmap_t pixmap = 0;
        QSize size;
    };
    // The address is the key, so an entry must be gone before its buffer can be handed out again;
    // returnSegment keeps that order.
    QHash<const void*, ServerCopy> serverCopies;
    std::shared_ptr<X11PixmapPool> pixmaps;  // none without a server

    void keepServerCopy(const void* pixels, ServerCopy copy)
    {
        QMutexLocker lock(&mutex);
        serverCopies.insert(pixels, copy);
    }

    // Finds the copy only while an image still points at the buffer it was grabbed into. An image
    // that detached after a change has other pixels at another address and finds nothing.
    std::optional<ServerCopy> serverCopy(const void* pixels)
    {
        QMutexLocker lock(&mutex);
        const auto it = serverCopies.constFind(pixels);
        return it == serverCopies.cend() ? std::nullopt : std::optional<ServerCopy>(*it);
    }

    void dropServerCopy(const void* pixels)
    {
        QMutexLocker lock(&mutex);
        const std::optional<ServerCopy> copy = serverCopies.take(pixels);
        if (copy && pixmaps) {
            pixmaps->give(copy->pixmap, copy->size);
        }
    }

    std::size_t keptBytes()
    {
        QMutexLocker lock(&mutex);
        return freeBytes;
    }

    // With the mutex held.
    void destroy(const Segment& segment)
    {
        if (!segment.isShared()) {
            return;  // the mapping goes with the last copy of the segment
        }
        // Without a usable connection there is nobody to tell: the server's attachment ends with
        // the connection, and only our own mapping is undone here.
        if (c && !xcb_connection_has_error(c)) {
            xcb_shm_detach(c, segment.id);
            // A detach has no reply to wait for; unflushed it could sit in xcb's buffer while the
            // server still holds the memory.
            xcb_flush(c);
        }
        shmdt(segment.address);
    }
};

// What an image owns besides its pixels. The shared pointer keeps the pool alive after the
// provider, and the copy of the segment keeps private memory mapped.
struct SegmentLease {
    std::shared_ptr<SegmentPool> pool;
    Segment segment;
};

// QImage calls this when the last image sharing the pixels goes, on whatever thread that happens.
// The server copy is dropped first: once the buffer is given back, another grab can get the same
// address and register its own copy under it.
void returnSegment(void* info)
{
    auto* lease = static_cast<SegmentLease*>(info);
    lease->pool->dropServerCopy(lease->segment.address);
    lease->pool->give(lease->segment);
    delete lease;
}

// For images that lie directly in an xcb reply: xcb allocates replies with malloc, so they must go
// through free.
void freeReply(void* reply) { std::free(reply); }

} // namespace

// Holds the connection, what the server turned out to support, and the steps the public methods
// are built from. A missing server does not make the constructor throw: it leaves connectError
// set, and ensureConnected raises it at the first use.
struct X11ScreenCaptureProvider::Impl {

    Options options;
    // Shared with the backdrops shown from kept copies.
    std::shared_ptr<xcb_connection_t> owner;
    xcb_connection_t* c = nullptr;  // owner's
    // Empty when the connection was made. Otherwise the root, the atoms and the extension flags
    // below keep their defaults.
    QString connectError;
    xcb_window_t root = 0;
    // The kept pixmaps are made with this depth, as the server copies areas only between drawables
    // of equal depth.
    std::uint8_t rootDepth = 0;
    int screenNumber = 0;
    bool pixelFormatSupported = false;
    std::atomic<bool> shm = false;  // switched off for good when the server cannot share memory
    bool xfixes = false;
    bool composite = false;
    bool randr = false;
    xcb_atom_t atomClientListStacking = 0, atomNetWmName = 0, atomUtf8 = 0, atomNetWmPid = 0, atomWmState = 0,
               atomCompositeManager = 0;

    std::shared_ptr<SegmentPool> pool = std::make_shared<SegmentPool>();
    // Held from the look at the excluded windows' state until they are mapped again, so that two
    // captures cannot save and restore override-redirect flags and focus across each other.
    QMutex exclusionMutex;

    explicit Impl(Options o) : options(o)
    {
        // A null name means $DISPLAY. xcb also reports the default screen here, the 1 in ":0.1".
        owner.reset(xcb_connect(nullptr, &screenNumber), XcbDisconnect{});
        c = owner.get();
        if (xcb_connection_has_error(c)) {
            connectError = QStringLiteral("Cannot connect to the X server.");
            return;
        }
        // Set only once the connection has proved good; without it the pool keeps no buffers.
        pool->c = c;
        const xcb_setup_t* setup = xcb_get_setup(c);
        auto it = xcb_setup_roots_iterator(setup);
        // The roots are a list without random access, so the default screen is reached by stepping
        // to it.
        for (int i = 0; i < screenNumber && it.rem; ++i) {
            xcb_screen_next(&it);
        }
        const xcb_screen_t* screen = it.data;
        root = screen->root;
        rootDepth = screen->root_depth;
        // Shares ownership of the connection, which therefore stays open as long as the pixmap
        // pool lives, even past the provider.
        pool->pixmaps = std::make_shared<X11PixmapPool>(owner, root, rootDepth);
        pixelFormatSupported = hasBgrx32Pixels(setup, screen);

        const auto present = [&](xcb_extension_t* ext) {
            // This data belongs to xcb and must not be freed, unlike the replies.
            const xcb_query_extension_reply_t* data = xcb_get_extension_data(c, ext);
            return data && data->present;
        };
        randr = present(&xcb_randr_id);
        // Presence says only that the server knows the extension. Whether it can reach our memory
        // shows at the first attach, which fails for a server on another machine.
        shm = options.useSharedMemory && present(&xcb_shm_id);
        if (present(&xcb_xfixes_id)) {
            // XFixes expects the versions to be exchanged before its other requests are used.
            Reply<xcb_xfixes_query_version_reply_t> v(
                xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
            xfixes = v && v->major_version >= 1;
        }
        if (present(&xcb_composite_id)) {
            Reply<xcb_composite_query_version_reply_t> v(
                xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
            // Naming a window's pixmap came with Composite 0.2: 0.1 is not enough, 0.4 and 1.0
            // are.
            composite = v && (v->major_version > 0 || v->minor_version >= 2);
        }
        atomClientListStacking = atom("_NET_CLIENT_LIST_STACKING");
        atomNetWmName = atom("_NET_WM_NAME");
        atomUtf8 = atom("UTF8_STRING");
        atomNetWmPid = atom("_NET_WM_PID");
        atomWmState = atom("WM_STATE");
        // A compositing manager owns a selection named after its screen, _NET_WM_CM_S0 for screen
        // 0.
        atomCompositeManager = atom(QStringLiteral("_NET_WM_CM_S%1").arg(screenNumber).toLatin1());
        // The first capture may run on another thread before any layout is read here: without
        // the toolkit's scales it would take every monitor at one pixel per point.
        refreshToolkitScreensOnGuiThread();
    }

    // The order matters: the free buffers are detached while c is still set, and the null
    // afterwards makes give destroy what comes back later instead of keeping it.
    ~Impl()
    {
        pool->destroyFree();
        QMutexLocker lock(&pool->mutex);
        pool->c = nullptr;  // images still holding segments detach them on their own
    }

    // The 0 asks the server to create a name it does not know yet, so a result of 0 means that the
    // request itself failed.
    xcb_atom_t atom(const QByteArray& name) const
    {
        Reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr));
        return r ? r->atom : 0;
    }

    // The screen's pixels can be read in this session.
    void ensureScreenReadable() const
    {
        // Connection trouble is reported first, so without a reachable server the message names
        // that and not the session.
        ensureConnected();
        if (options.session.isWayland()) {
            // Worded so that the capture layer's callers take it for refused access.
            fail(QStringLiteral("Screen capture is not allowed in a Wayland session: its X server (XWayland) shows only "
                                "X11 windows."));
        }
    }

    void ensureConnected() const
    {
        // Checked before the pixel format, which also reads as unsupported when no connection was
        // ever made and would then be blamed wrongly.
        if (!connectError.isEmpty()) {
            fail(connectError);
        }
        // An xcb connection does not recover from an error, so once lost every later capture ends
        // here.
        if (xcb_connection_has_error(c)) {
            fail(QStringLiteral("The connection to the X server was lost."));
        }
        if (!pixelFormatSupported) {
            fail(QStringLiteral("The pixel format of the X screen is not supported."));
        }
    }

    // Monitor name atoms never change meaning: their names are looked up once.
    mutable QMutex namesMutex;
    mutable QHash<xcb_atom_t, QString> monitorNames;

    // Where the toolkit puts each monitor in points and its pixels per point. Read from the
    // toolkit's screens on the GUI thread (every layout read there refreshes it); captures on
    // other threads use the last one read.
    struct ToolkitScreen {
        QString name;
        QRect geometry;
        double scale = 1;
    };
    mutable QMutex toolkitMutex;
    mutable QList<ToolkitScreen> toolkitScreens;

    void refreshToolkitScreensOnGuiThread() const
    {
        const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        // QScreen may be used only on the GUI thread. On another thread, or without a GUI
        // application, the last list read stays in place.
        if (!app || QThread::currentThread() != app->thread()) {
            return;
        }
        QList<ToolkitScreen> screens;
        for (const QScreen* screen : QGuiApplication::screens()) {
            screens.append(ToolkitScreen{screen->name(), screen->geometry(), screen->devicePixelRatio()});
        }
        // The list is complete before the lock is taken, so captures on other threads wait only
        // for the move.
        QMutexLocker lock(&toolkitMutex);
        toolkitScreens = std::move(screens);
    }

    // Matches monitors to the toolkit's screens by name. A monitor without a usable match keeps
    // the points and scale it was created with.
    void applyToolkitScales(QList<X11Monitor>& monitors) const
    {
        refreshToolkitScreensOnGuiThread();
        QMutexLocker lock(&toolkitMutex);
        for (X11Monitor& m : monitors) {
            const ToolkitScreen* match = nullptr;
            for (const ToolkitScreen& t : toolkitScreens) {
                if (t.name == m.name) {
                    match = &t;
                }
            }
            // Without RandR monitors the one screen is the whole root.
            if (!match && monitors.size() == 1 && toolkitScreens.size() == 1) {
                match = &toolkitScreens.first();
            }
            // The scale later multiplies capture rectangles, so zero, negative, infinite and NaN
            // values must not get in; the comparison with 0 alone would let infinity pass.
            if (match && std::isfinite(match->scale) && match->scale > 0 && !match->geometry.isEmpty()) {
                m.points = match->geometry;
                m.scale = match->scale;
            }
        }
    }

    // Asks the server anew on every call, so monitors that came, went or moved are seen by the
    // next capture. Only their names and the toolkit's scales are remembered between calls.
    X11DesktopLayout layout() const
    {
        ensureConnected();
        // Errors of unchecked requests (a window gone before it was mapped back) arrive as
        // events; nothing else is selected on this connection, so they are dropped here.
        while (const XcbEvent event{xcb_poll_for_event(c)}) {
        }
        // Both requests go out before either answer is awaited: one round trip.
        const auto geometryCookie = xcb_get_geometry(c, root);
        std::optional<xcb_randr_get_monitors_cookie_t> monitorsCookie;
        if (randr) {
            // The 1 asks for active monitors only.
            monitorsCookie = xcb_randr_get_monitors(c, root, 1);
        }
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometryCookie, nullptr));
        QList<X11Monitor> monitors;
        if (monitorsCookie) {
            Reply<xcb_randr_get_monitors_reply_t> r(xcb_randr_get_monitors_reply(c, *monitorsCookie, nullptr));
            // A missing reply gives an iterator with nothing remaining: the loop is skipped and
            // the whole root serves as the one monitor below.
            for (auto it = r ? xcb_randr_get_monitors_monitors_iterator(r.get()) : xcb_randr_monitor_info_iterator_t{};
                 it.rem; xcb_randr_monitor_info_next(&it)) {
                const xcb_randr_monitor_info_t* m = it.data;
                // The name atom doubles as the monitor's id, the same displayID that
                // captureDisplay later gets back and looks up.
                monitors.append(X11Monitor{m->name, {}, QRect(m->x, m->y, m->width, m->height), m->primary != 0});
            }
            QMutexLocker lock(&namesMutex);
            // Names not known yet are all requested before the first is awaited: three new
            // monitors cost one round trip instead of three.
            QList<std::pair<qsizetype, xcb_get_atom_name_cookie_t>> lookups;
            for (qsizetype i = 0; i < monitors.size(); ++i) {
                const auto known = monitorNames.constFind(monitors[i].id);
                if (known != monitorNames.constEnd()) {
                    monitors[i].name = *known;
                } else {
                    lookups.append({i, xcb_get_atom_name(c, monitors[i].id)});
                }
            }
            for (const auto& [i, cookie] : lookups) {
                Reply<xcb_get_atom_name_reply_t> n(xcb_get_atom_name_reply(c, cookie, nullptr));
                // A failed lookup leaves the name empty and is not remembered, so the next layout
                // tries again.
                if (n) {
                    monitors[i].name =
                        QString::fromUtf8(xcb_get_atom_name_name(n.get()), xcb_get_atom_name_name_length(n.get()));
                    monitorNames.insert(monitors[i].id, monitors[i].name);
                }
            }
        }
        // Tested only after the monitor and name replies were taken, so that none is left waiting
        // in xcb when this throws.
        if (!g) {
            fail(QStringLiteral("The X server did not report the screen size."));
        }
        const QRect bounds(0, 0, g->width, g->height);
        // Added after the name lookups, as its id 1 is no name atom, and before the toolkit's
        // scales, so that it gets one too.
        if (monitors.isEmpty()) {
            monitors.append(X11Monitor{1, QStringLiteral("screen"), bounds, true});
        }
        applyToolkitScales(monitors);
        X11DesktopLayout layout(monitors);
        layout.setRootBounds(bounds);
        return layout;
    }

    // --- pixels ---------------------------------------------------------------------------

    Segment acquireSegment(std::size_t size)
    {
        // Gives an empty Segment when memory cannot be shared; the callers then use plain
        // requests. A reused segment is still attached on both sides and can be larger than asked
        // for.
        if (const auto reused = pool->take(size, true)) {
            return *reused;
        }
        Segment s;
        s.size = size;
        s.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (s.shmid < 0) {
            return {};
        }
        void* address = shmat(s.shmid, nullptr, 0);
        // shmat reports failure as -1, not as null. The segment has no attachment yet, so it must
        // be removed by hand.
        if (address == reinterpret_cast<void*>(-1)) {
            shmctl(s.shmid, IPC_RMID, nullptr);
            return {};
        }
        s.address = static_cast<std::uint8_t*>(address);
        s.id = xcb_generate_id(c);
        // The checked request waits for the server's verdict. Only then is it known whether the
        // segment is usable, and the removal below has to come after the server has attached.
        const XcbError error(xcb_request_check(c, xcb_shm_attach_checked(c, s.id, std::uint32_t(s.shmid), 0)));
        // Removed now: the segment disappears with the last detach, even after a crash.
        shmctl(s.shmid, IPC_RMID, nullptr);
        if (error) {
            shmdt(s.address);
            return {};
        }
        return s;
    }

    // Grabs from this size on come in bands into private memory. A fresh shared segment of a
    // whole 4K screen cost the server and then us a page fault per 4 KiB page (360-510 ms, with
    // the server blocked for every client); shared memory gets no huge pages here, private memory
    // does, and the bands are converted while the server writes the next ones. Smaller grabs (the
    // loupe, scrolling frames) land in one shared segment, converted in place.
    static constexpr std::size_t kBandedGrabBytes = std::size_t(4) << 20;
    static constexpr int kBandBytes = 1 << 20;
    // Also the number of slots in the landing segment, so that one stays at about 4 MiB however
    // large the grab is.
    static constexpr int kBandsInFlight = 4;

    // Throws when there is no memory, unlike acquireSegment, as no other way to hold the image is
    // left. A reused buffer still contains an old grab; readInBands writes every row before it
    // makes the image.
    Segment acquirePrivateMemory(std::size_t size)
    {
        if (const auto reused = pool->take(size, false)) {
            return *reused;
        }
        auto memory = std::make_shared<MappedBuffer>(size);
        if (memory->isNull()) {
            fail(QStringLiteral("The capture is too large."));
        }
        Segment s;
        s.address = memory->data();
        s.size = size;
        s.privateMemory = std::move(memory);
        return s;
    }

    // A large rectangle read in bands of rows, converted into private memory as they arrive. The
    // bands land in a small shared segment of a few slots, each sent again once converted; without
    // shared memory they come over the connection.
    QImage readInBands(xcb_drawable_t drawable, const QRect& src, bool keepAlpha)
    {
        const std::size_t rowBytes = std::size_t(src.width()) * 4;
        const Segment segment = acquirePrivateMemory(rowBytes * std::size_t(src.height()));
        // Until the image exists, a throw anywhere below returns the buffer to the pool.
        auto giveBack = qScopeGuard([&] { pool->give(segment); });
        // Bands are whole rows: at 3840 pixels a row has 15,360 bytes and a band 68 rows, so 2160
        // rows make 32 bands, the last with 52. A row longer than a band still goes as one.
        const int bandRows = std::max(1, int(kBandBytes / rowBytes));
        const std::size_t slotBytes = rowBytes * std::size_t(bandRows);
        // Empty when sharing is off and also when the attach just failed; its null address sends
        // the bands over the connection.
        const Segment landing = shm ? acquireSegment(slotBytes * kBandsInFlight) : Segment{};
        auto giveLandingBack = qScopeGuard([&] {
            if (landing.address) {
                pool->give(landing);
            }
        });
        // A request whose reply is still to be fetched: the rows it covers, the slot they land in
        // and the number to ask for the reply with.
        struct Band {
            int firstRow;
            int slot;
            unsigned int sequence;
        };
        // The server answers in order, so the oldest band, at the front, is the next to be ready.
        std::deque<Band> inFlight;
        int nextRow = 0;
        // Sends the next band and moves nextRow past it. It may be called only while rows are
        // left, and the slot must not hold pixels still to be converted.
        const auto request = [&](int slot) {
            const int rows = std::min(bandRows, src.height() - nextRow);
            const auto x = std::int16_t(src.x()), y = std::int16_t(src.y() + nextRow);
            const auto w = std::uint16_t(src.width()), h = std::uint16_t(rows);
            const unsigned int sequence =
                landing.address ? xcb_shm_get_image(c, drawable, x, y, w, h, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, landing.id,
                                                  std::uint32_t(slotBytes * std::size_t(slot)))
                                    .sequence
                              : xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, x, y, w, h, ~0u).sequence;
            inFlight.push_back(Band{nextRow, slot, sequence});
            nextRow += rows;
        };
        // Replies that are never fetched would pile up inside xcb, so a failed read discards the
        // ones still to come.
        const auto abandon = [&] {
            for (const Band& pending : inFlight) {
                xcb_discard_reply(c, pending.sequence);
            }
        };
        // Fills every slot at the start, so the server has further bands to work on while the
        // first is converted.
        for (int slot = 0; slot < kBandsInFlight && nextRow < src.height(); ++slot) {
            request(slot);
        }
        xcb_flush(c);
        while (!inFlight.empty()) {
            const Band band = inFlight.front();
            inFlight.pop_front();
            // The same sum as in the request, so that both sides agree on the shorter last band.
            const int rows = std::min(bandRows, src.height() - band.firstRow);
            xcb_generic_error_t* rawError = nullptr;
            const std::uint32_t* pixels = nullptr;
            // Lives outside the branch because pixels points into it until the band is converted.
            Reply<xcb_get_image_reply_t> plain;
            if (landing.address) {
                Reply<xcb_shm_get_image_reply_t> r(
                    xcb_shm_get_image_reply(c, xcb_shm_get_image_cookie_t{band.sequence}, &rawError));
                if (r) {
                    pixels = reinterpret_cast<const std::uint32_t*>(landing.address + slotBytes * std::size_t(band.slot));
                }
            } else {
                plain.reset(xcb_get_image_reply(c, xcb_get_image_cookie_t{band.sequence}, &rawError));
                // A reply shorter than its rows would make the conversion read past its end.
                if (plain && std::size_t(xcb_get_image_data_length(plain.get())) >= rowBytes * std::size_t(rows)) {
                    pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(plain.get()));
                } else if (plain) {
                    abandon();
                    fail(QStringLiteral("The X server returned an incomplete image."));
                }
            }
            const XcbError error(rawError);
            if (!pixels) {
                abandon();
                failWithXError(error, QStringLiteral("read the screen"));
            }
            // Has to be finished before the slot is requested again below: the server then writes
            // the next band over these pixels.
            convertPixels(pixels, reinterpret_cast<std::uint32_t*>(segment.address + rowBytes * std::size_t(band.firstRow)),
                          std::size_t(src.width()) * std::size_t(rows), keepAlpha);
            if (nextRow < src.height()) {
                request(band.slot);  // the slot is free again
                // xcb holds requests back until a flush or a wait; without this the server would
                // start on the band only when the next reply is awaited.
                xcb_flush(c);
            }
        }
        // The lease takes over from here; with the guard still active the buffer would be given
        // back twice.
        giveBack.dismiss();
        return QImage(segment.address, src.width(), src.height(), qsizetype(rowBytes), kFormat, returnSegment,
                      new SegmentLease{pool, segment});
    }

    // One rectangle of a drawable as an image that owns the buffer the pixels landed in.
    QImage read(xcb_drawable_t drawable, const QRect& src, bool keepAlpha)
    {
        const std::size_t count = std::size_t(src.width()) * std::size_t(src.height());
        // The limit itself already goes in bands: 1024x1024 pixels are exactly 4 MiB, while
        // 1000x1000 with 4,000,000 bytes lands in one segment.
        if (count * 4 >= kBandedGrabBytes) {
            return readInBands(drawable, src, keepAlpha);
        }
        if (shm) {
            const Segment segment = acquireSegment(count * 4);
            if (segment.address) {
                xcb_generic_error_t* rawError = nullptr;
                Reply<xcb_shm_get_image_reply_t> r(xcb_shm_get_image_reply(
                    c,
                    xcb_shm_get_image(c, drawable, std::int16_t(src.x()), std::int16_t(src.y()),
                                      std::uint16_t(src.width()), std::uint16_t(src.height()), ~0u,
                                      XCB_IMAGE_FORMAT_Z_PIXMAP, segment.id, 0),
                    &rawError));
                const XcbError error(rawError);
                // The attach worked and only this read failed, for instance because the drawable
                // is gone: the segment goes back and sharing stays on.
                if (!r) {
                    pool->give(segment);
                    failWithXError(error, QStringLiteral("read the screen"));
                }
                auto* pixels = reinterpret_cast<std::uint32_t*>(segment.address);
                convertPixels(pixels, pixels, count, keepAlpha);
                return QImage(segment.address, src.width(), src.height(), src.width() * 4, kFormat, returnSegment,
                              new SegmentLease{pool, segment});
            }
            shm = false;  // the server cannot share memory with us: plain requests from now on
        }
        xcb_generic_error_t* rawError = nullptr;
        Reply<xcb_get_image_reply_t> r(xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, std::int16_t(src.x()), std::int16_t(src.y()),
                          std::uint16_t(src.width()), std::uint16_t(src.height()), ~0u),
            &rawError));
        const XcbError error(rawError);
        if (!r) {
            failWithXError(error, QStringLiteral("read the screen"));
        }
        if (std::size_t(xcb_get_image_data_length(r.get())) < count * 4) {
            fail(QStringLiteral("The X server returned an incomplete image."));
        }
        auto* pixels = reinterpret_cast<std::uint32_t*>(xcb_get_image_data(r.get()));
        convertPixels(pixels, pixels, count, keepAlpha);
        // The image takes over the whole reply. The cleanup gets the start of the reply, as free
        // cannot take the pixel address inside it.
        return QImage(reinterpret_cast<uchar*>(pixels), src.width(), src.height(), src.width() * 4, kFormat, freeReply,
                      r.release());
    }

    // A rectangle of the root window; parts outside the screen are opaque black.
    QImage grabRoot(const QRect& want, const QRect& bounds)
    {
        if (want.isEmpty()) {
            fail(QStringLiteral("The capture rectangle is empty."));
        }
        // The server refuses to read a root rectangle that leaves the screen, so only the inner
        // part is asked for.
        const QRect src = want & bounds;
        // Wholly on the screen: the image goes out in the buffer it was read into, without another
        // copy.
        if (src == want) {
            return read(root, src, false);
        }
        QImage out(want.size(), kFormat);
        if (out.isNull()) {
            fail(QStringLiteral("The capture is too large."));
        }
        out.fill(Qt::black);
        if (!src.isEmpty()) {
            const QImage part = read(root, src, false);
            QPainter p(&out);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            // A 100x50 rectangle at (-10, 0) has its first 10 columns off the screen: the
            // remaining 90 are read from (0, 0) and drawn at (10, 0).
            p.drawImage(src.topLeft() - want.topLeft(), part);
        }
        return out;
    }

    // The pointer is not part of the pixels read from the root, so it is blended in here. Without
    // XFixes or a cursor image the capture simply goes on without it.
    void drawCursor(QImage& image, QPoint rootOrigin)
    {
        if (!xfixes) {
            return;
        }
        Reply<xcb_xfixes_get_cursor_image_reply_t> r(
            xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr));
        if (!r || r->width == 0 || r->height == 0) {
            return;
        }
        // Wraps the reply's memory without copying it, so the reply must outlive the drawing.
        const QImage cursor(reinterpret_cast<const uchar*>(xcb_xfixes_get_cursor_image_cursor_image(r.get())),
                            r->width, r->height, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        // The server reports where the hotspot is, not the image's corner. With the hotspot (4, 2)
        // at (500, 300) and a capture starting at (400, 200), the cursor is drawn at (96, 98).
        p.drawImage(QPoint(r->x - r->xhot - rootOrigin.x(), r->y - r->yhot - rootOrigin.y()), cursor);
    }

    // A large rectangle of the screen copied into a pixmap first and read from there: the server
    // keeps the very pixels of the image, which an overlay then shows without this process
    // sending or touching them (showAsBackdrop). The copy goes with the image. None when the
    // server has no room for it.
    std::optional<QImage> grabKeptInServer(const QRect& rootRect)
    {
        const xcb_pixmap_t pixmap = pool->pixmaps ? pool->pixmaps->take(rootRect.size()) : 0;
        if (!pixmap) {
            return std::nullopt;
        }
        // Returns the pixmap if the read throws. Once the copy is registered, it goes back with
        // the image's buffer instead.
        auto freePixmap = qScopeGuard([&] { pool->pixmaps->give(pixmap, rootRect.size()); });
        const xcb_gcontext_t gc = xcb_generate_id(c);
        // A copy from the root normally leaves out what its child windows cover; this mode copies
        // what the screen shows.
        const std::uint32_t includeInferiors = XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS;
        xcb_create_gc(c, gc, root, XCB_GC_SUBWINDOW_MODE, &includeInferiors);
        xcb_copy_area(c, root, pixmap, gc, std::int16_t(rootRect.x()), std::int16_t(rootRect.y()), 0, 0,
                      std::uint16_t(rootRect.width()), std::uint16_t(rootRect.height()));
        xcb_free_gc(c, gc);
        // The server handles one connection's requests in order, so the copy is done before the
        // first band is read. Calling readInBands directly makes sure of a pooled buffer, whose
        // cleanup also drops the server copy.
        QImage image = readInBands(pixmap, QRect(QPoint(0, 0), rootRect.size()), false);
        freePixmap.dismiss();
        // This is the address returnSegment later looks up. constBits never detaches the image,
        // which would move its pixels elsewhere.
        pool->keepServerCopy(image.constBits(), SegmentPool::ServerCopy{pixmap, rootRect.size()});
        return image;
    }

    QImage capture(const QRect& rootRect, const QRect& bounds, QSize outputSize, bool showsCursor)
    {
        // Kept only where an overlay can show it as it is: on the screen, without a pointer drawn
        // in, at its own size, and large (a monitor, not the loupe or a scrolling frame).
        if (!showsCursor && outputSize == rootRect.size() && (rootRect & bounds) == rootRect
            && std::size_t(rootRect.width()) * std::size_t(rootRect.height()) * 4 >= kBandedGrabBytes) {
            // When the server has no room the capture falls through to an ordinary grab, which
            // yields the same picture without a copy to show.
            if (std::optional<QImage> kept = grabKeptInServer(rootRect)) {
                return *kept;
            }
        }
        QImage image = grabRoot(rootRect, bounds);
        if (showsCursor) {
            // Drawn before the image is fitted, so the pointer is scaled along with the picture.
            drawCursor(image, rootRect.topLeft());
        }
        return fitTo(image, outputSize);
    }

    // --- windows --------------------------------------------------------------------------

    QList<xcb_window_t> windowList(xcb_window_t owner, xcb_atom_t property) const
    {
        // The length counts 32-bit units, so up to 65,536 window ids are read.
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c, xcb_get_property(c, 0, owner, property, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr));
        QList<xcb_window_t> result;
        // A missing property or one of another format gives an empty list. The value's length is
        // in bytes, hence the division by 4.
        if (r && r->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
            const int n = xcb_get_property_value_length(r.get()) / 4;
            for (int i = 0; i < n; ++i) {
                result.append(ids[i]);
            }
        }
        return result;
    }

    QList<xcb_window_t> children(xcb_window_t w) const { return childrenOf(c, w); }

    bool hasProperty(xcb_window_t w, xcb_atom_t property) const
    {
        // A length of 0 asks for no data; the type alone tells, as it is None only when the
        // property does not exist.
        Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_ANY, 0, 0), nullptr));
        return r && r->type != XCB_ATOM_NONE;
    }

    // The application window inside a top-level frame, searched a few levels down. Without a
    // window manager nobody sets WM_STATE: a top-level window naming its application is then
    // the application's window itself.
    xcb_window_t clientOf(xcb_window_t frame, const QSet<xcb_window_t>& clients) const
    {
        // Goes through the frame, its children and its grandchildren, level by level. 0 when none
        // of them is a client, and windows() then leaves the frame out.
        QList<xcb_window_t> level{frame};
        for (int depth = 0; depth < 3 && !level.isEmpty(); ++depth) {
            QList<xcb_window_t> next;
            for (xcb_window_t w : level) {
                // Once the window manager publishes a client list, membership alone decides; the
                // properties are asked for only when that list is empty.
                const bool isClient = !clients.isEmpty() ? clients.contains(w)
                                                         : hasProperty(w, atomWmState) ||
                                                               (depth == 0 && hasProperty(w, XCB_ATOM_WM_CLASS));
                if (isClient) {
                    return w;
                }
                next += children(w);
            }
            level = next;
        }
        return 0;
    }

    // Only 8-bit data is text here. STRING is Latin-1 by definition, and other types are read as
    // UTF-8. The reply stays with the caller.
    QString textProperty(xcb_get_property_reply_t* r) const
    {
        if (!r || r->type == XCB_ATOM_NONE || r->format != 8) {
            return {};
        }
        const char* data = static_cast<const char*>(xcb_get_property_value(r));
        const int length = xcb_get_property_value_length(r);
        return r->type == XCB_ATOM_STRING ? QString::fromLatin1(data, length) : QString::fromUtf8(data, length);
    }

    // Lists the visible windows front to back. Attributes with geometry, and later the properties,
    // are requested for all windows before the first answer is awaited; only the search for
    // clients asks window by window. Windows may vanish meanwhile, so each reply can be missing.
    QList<CaptureWindow> windows(const X11DesktopLayout& layout)
    {
        QSet<xcb_window_t> clients;
        for (xcb_window_t w : windowList(root, atomClientListStacking)) {
            clients.insert(w);
        }
        const QList<xcb_window_t> topLevels = children(root);  // bottom to top
        QList<xcb_get_window_attributes_cookie_t> attributeCookies;
        QList<xcb_get_geometry_cookie_t> geometryCookies;
        for (xcb_window_t w : topLevels) {
            attributeCookies.append(xcb_get_window_attributes(c, w));
            geometryCookies.append(xcb_get_geometry(c, w));
        }
        struct Found {
            xcb_window_t client;
            QRect frame;
        };
        QList<Found> found;
        for (qsizetype i = 0; i < topLevels.size(); ++i) {
            // Both replies are taken before either is judged, so that a skipped window leaves none
            // behind.
            Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributeCookies[i], nullptr));
            Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometryCookies[i], nullptr));
            if (!a || !g || a->map_state != XCB_MAP_STATE_VIEWABLE || a->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) {
                continue;  // gone, hidden or input-only
            }
            // The reported size excludes the border while the position is the border's outer
            // corner: 800x600 with a border of 2 takes up 804x604.
            const QRect frame(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
            if (frame.width() <= 1 || frame.height() <= 1) {
                continue;
            }
            // Override-redirect windows such as menus and tooltips bypass the window manager and
            // get no frame, so they are their own client.
            const xcb_window_t client = a->override_redirect ? topLevels[i] : clientOf(topLevels[i], clients);
            if (client) {
                found.prepend(Found{client, frame});  // front to back
            }
        }
        struct Cookies {
            xcb_get_property_cookie_t netName, name, wmClass, pid;
        };
        QList<Cookies> cookies;
        for (const Found& f : found) {
            cookies.append(Cookies{
                xcb_get_property(c, 0, f.client, atomNetWmName, atomUtf8, 0, 4096),
                xcb_get_property(c, 0, f.client, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 4096),
                xcb_get_property(c, 0, f.client, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 4096),
                xcb_get_property(c, 0, f.client, atomNetWmPid, XCB_ATOM_CARDINAL, 0, 1),
            });
        }
        QList<CaptureWindow> result;
        for (qsizetype i = 0; i < found.size(); ++i) {
            // Entry i of cookies belongs to entry i of found, both being in the same order.
            Reply<xcb_get_property_reply_t> netName(xcb_get_property_reply(c, cookies[i].netName, nullptr));
            Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(c, cookies[i].name, nullptr));
            Reply<xcb_get_property_reply_t> wmClass(xcb_get_property_reply(c, cookies[i].wmClass, nullptr));
            Reply<xcb_get_property_reply_t> pid(xcb_get_property_reply(c, cookies[i].pid, nullptr));
            CaptureWindow w;
            w.windowID = found[i].client;
            w.frame = layout.toCapture(found[i].frame);
            w.title = textProperty(netName.get());
            // The UTF-8 title comes first; the older WM_NAME serves windows that do not set one.
            if (w.title.isEmpty()) {
                w.title = textProperty(name.get());
            }
            // WM_CLASS is "instance\0class\0": the class names the application.
            const QStringList classParts = textProperty(wmClass.get()).split(QLatin1Char('\0'), Qt::SkipEmptyParts);
            // "xterm\0XTerm\0" gives XTerm. A single part is used as it is, and without any the
            // name is empty.
            w.ownerName = classParts.size() > 1 ? classParts[1] : classParts.value(0);
            // captureDisplay compares this number with its own process id to find the windows it
            // may hide.
            if (pid && pid->format == 32 && xcb_get_property_value_length(pid.get()) >= 4) {
                w.ownerPID = std::int32_t(*static_cast<const std::uint32_t*>(xcb_get_property_value(pid.get())));
            }
            result.append(w);
        }
        return result;
    }

    // The namespace is needed: unqualified, the name would find this member instead of the free
    // function.
    xcb_window_t topLevelOf(xcb_window_t w) const { return tavrinox::topLevelOf(c, root, w); }

    // Viewable means that the window and all its ancestors are mapped. A window that is gone gives
    // no reply and counts as not viewable.
    bool isViewable(xcb_window_t w) const
    {
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    bool compositingManagerRuns() const
    {
        Reply<xcb_get_selection_owner_reply_t> r(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atomCompositeManager), nullptr));
        return r && r->owner != XCB_WINDOW_NONE;
    }

    // The focus itself does not matter: when its answer arrives, the server has handled everything
    // sent before it.
    void sync() const
    {
        const Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
};

X11ScreenCaptureProvider::X11ScreenCaptureProvider() : X11ScreenCaptureProvider(Options{}) {}

X11ScreenCaptureProvider::X11ScreenCaptureProvider(Options options) : d(std::make_unique<Impl>(options)) {}

X11ScreenCaptureProvider::~X11ScreenCaptureProvider() = default;

// Can turn false later, when a small grab finds that the server cannot attach to our memory.
bool X11ScreenCaptureProvider::usesSharedMemory() const { return d->shm; }

X11DesktopLayout X11ScreenCaptureProvider::desktopLayout() { return d->layout(); }

ShareableContent X11ScreenCaptureProvider::shareableContent()
{
    // One layout serves both lists, so displays and windows share the same coordinates even if
    // monitors change meanwhile.
    const X11DesktopLayout layout = d->layout();
    ShareableContent content;
    for (const X11Monitor& m : layout.primaryFirst()) {
        content.displays.append(CaptureDisplay{m.id, layout.toCapture(m.geometry), m.scale});
    }
    content.windows = d->windows(layout);
    return content;
}

// localRect is in points from the monitor's corner and is cut to the monitor. Excluded windows of
// this process are unmapped for the grab and shown again afterwards; excluded windows of other
// processes stay in the picture.
QImage X11ScreenCaptureProvider::captureDisplay(const CaptureDisplay& display, const Rect& localRect,
                                                QSize outputSize, const QList<CaptureWindow>& excludedWindows,
                                                bool showsCursor)
{
    d->ensureScreenReadable();
    const X11DesktopLayout layout = d->layout();
    // The caller's display can come from an earlier listing, so it is looked up again by id and
    // its current place and scale are used.
    const X11Monitor* monitor = layout.monitor(display.displayID);
    if (!monitor) {
        fail(QStringLiteral("The display is no longer connected."));
    }
    const Rect local = localRect.standardized();
    const double scale = monitor->scale;
    // On a monitor at (1920, 0) with scale 2, the local rectangle (10, 20) of 100x50 points
    // becomes (1940, 40) with 200x100 pixels.
    const QRect rootRect = toQRect(Rect(monitor->geometry.x() + local.minX() * scale,
                                        monitor->geometry.y() + local.minY() * scale, local.width() * scale,
                                        local.height() * scale))
        & monitor->geometry;
    if (rootRect.isEmpty()) {
        fail(QStringLiteral("The capture rectangle is outside the display."));
    }
    outputSize = grabbedSizeWithinAPixel(outputSize, rootRect.size());

    // Only this process's own windows are hidden: unmapping another application's window
    // would disturb it. They are mapped again right after the grab.
    QList<xcb_window_t> hidden;
    const std::int32_t self = std::int32_t(getpid());
    for (const CaptureWindow& w : excludedWindows) {
        if (w.ownerPID != self) {
            continue;
        }
        // The listed window can sit inside a frame, so the whole top-level window is hidden,
        // decoration included.
        const xcb_window_t top = d->topLevelOf(w.windowID);
        // A window that is not visible now must stay off the list, or the restoring below would
        // make it appear.
        if (top && d->isViewable(top)) {
            hidden.append(top);
        }
    }
    // With nothing to hide there is neither a lock nor a wait.
    if (hidden.isEmpty()) {
        return d->capture(rootRect, layout.rootBounds(), outputSize, showsCursor);
    }
    // Declared before the guard that shows the windows again, so it is released only after that
    // guard has run.
    QMutexLocker lock(&d->exclusionMutex);
    // A window manager's frame is marked override-redirect while it is hidden: mapping it back
    // would otherwise go to the window manager as a request it does not expect for its frame.
    QList<xcb_window_t> managed;
    for (xcb_window_t w : hidden) {
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(d->c, xcb_get_window_attributes(d->c, w), nullptr));
        // Remembers only windows whose flag was off, so that restoring cannot clear it on one that
        // set the flag itself.
        if (a && !a->override_redirect) {
            managed.append(w);
        }
    }
    const auto setOverrideRedirect = [&](xcb_window_t w, std::uint32_t on) {
        xcb_change_window_attributes(d->c, w, XCB_CW_OVERRIDE_REDIRECT, &on);
    };
    // Unmapping the focused window moves the focus away; it is handed back afterwards.
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(d->c, xcb_get_input_focus(d->c), nullptr));
    const xcb_window_t focused = focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
    // The focus can also be None or PointerRoot, values that name no window to look up.
    const bool focusHidden = focused != XCB_WINDOW_NONE && focused != XCB_INPUT_FOCUS_POINTER_ROOT
        && hidden.contains(d->topLevelOf(focused));
    for (xcb_window_t w : managed) {
        setOverrideRedirect(w, 1);
    }
    for (xcb_window_t w : hidden) {
        xcb_unmap_window(d->c, w);
    }
    // When this returns the windows are unmapped, but the applications underneath repaint the
    // freed area in their own time, hence the wait that follows.
    d->sync();
    QThread::msleep(std::uint64_t(d->options.exclusionSettleTime.count()));
    d->sync();
    // Runs once the pixels are in and also when the capture throws, so that a failure does not
    // leave the windows hidden.
    const auto showAgain = qScopeGuard([&] {
        for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) {
            xcb_map_window(d->c, *it);
        }
        // The flag is cleared only after the map requests. The server handles them in order, so
        // the frames are mapped without the window manager being asked.
        for (xcb_window_t w : managed) {
            setOverrideRedirect(w, 0);
        }
        if (focusHidden) {
            // Focus can be given only to a viewable window, so this has to follow the mapping.
            xcb_set_input_focus(d->c, XCB_INPUT_FOCUS_PARENT, focused, XCB_CURRENT_TIME);
        }
        // None of these requests has a reply; unflushed, the windows could stay hidden until
        // something else is sent.
        xcb_flush(d->c);
    });
    return d->capture(rootRect, layout.rootBounds(), outputSize, showsCursor);
}

// The rectangle may span several monitors and is not cut to one: what lies off the screen comes
// out black. A requested size more than a pixel off the grabbed one makes capture scale the image.
QImage X11ScreenCaptureProvider::captureScreenshot(const Rect& rect, QSize outputSize, bool showsCursor)
{
    d->ensureScreenReadable();
    const X11DesktopLayout layout = d->layout();
    const QRect rootRect = toQRect(layout.toRoot(rect));
    return d->capture(rootRect, layout.rootBounds(), grabbedSizeWithinAPixel(outputSize, rootRect.size()),
                      showsCursor);
}

QImage X11ScreenCaptureProvider::captureImageInRect(const Rect& rect)
{
    d->ensureScreenReadable();
    const X11DesktopLayout layout = d->layout();
    const QRect rootRect = toQRect(layout.toRoot(rect));
    // The grab's own size and no pointer are what capture requires for a server copy, so a large
    // rectangle on the screen can afterwards be shown by showAsBackdrop.
    return d->capture(rootRect, layout.rootBounds(), rootRect.size(), false);
}

// Under a compositing manager the window's own pixmap is read, so covered parts are in the
// picture. Otherwise its place on the screen is grabbed, with whatever lies over it. The text
// stored under captureMethodKey tells the caller which one happened.
QImage X11ScreenCaptureProvider::captureWindow(const CaptureWindow& window, std::optional<QSize> outputSize)
{
    d->ensureScreenReadable();
    const xcb_window_t top = d->topLevelOf(window.windowID);
    if (!top || !d->isViewable(top)) {
        fail(QStringLiteral("The window was closed during the capture."));
    }
    xcb_generic_error_t* rawError = nullptr;
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(d->c, xcb_get_geometry(d->c, top), &rawError));
    const XcbError geometryError(rawError);
    if (!g) {
        fail(QStringLiteral("The window was closed during the capture."));
    }
    // The border is counted in because the window's pixmap includes it.
    const QRect frame(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);

    QImage image;
    QString method;
    if (d->composite && d->compositingManagerRuns()) {
        // Redirected windows keep their whole content in an off-screen pixmap.
        const xcb_pixmap_t pixmap = xcb_generate_id(d->c);
        // Checked, because naming fails for a window that is not redirected or has just been
        // unmapped; the grab from the screen then takes over.
        const XcbError nameError(xcb_request_check(d->c, xcb_composite_name_window_pixmap_checked(d->c, top, pixmap)));
        if (!nameError) {
            // Gives up only our name for the pixmap; the window keeps its content.
            const auto freePixmap = qScopeGuard([&] { xcb_free_pixmap(d->c, pixmap); });
            // Windows of depth 32 carry real alpha, which is kept. At other depths the fourth byte
            // means nothing and becomes 255.
            image = d->read(pixmap, QRect(QPoint(0, 0), frame.size()), g->depth == 32);
            method = QStringLiteral("composite");
        }
    }
    if (image.isNull()) {
        const QRect bounds = d->layout().rootBounds();
        // Cut to the screen rather than padded with black: a window half off the screen gives a
        // smaller image, unless an output size was asked for.
        const QRect visible = frame & bounds;
        if (visible.isEmpty()) {
            fail(QStringLiteral("The window is outside the screen."));
        }
        image = d->grabRoot(visible, bounds);
        method = QStringLiteral("visibleFrame");
    }
    if (outputSize) {
        image = fitTo(image, *outputSize);
    }
    image.setText(QString::fromLatin1(captureMethodKey), method);
    return image;
}

// Asked anew on each call, as a compositing manager can start or stop during the session.
bool X11ScreenCaptureProvider::capturesWindowContent()
{
    d->ensureConnected();
    return d->composite && d->compositingManagerRuns();
}

QList<WindowSystemScreen> X11ScreenCaptureProvider::screens()
{
    const X11DesktopLayout layout = d->layout();
    QList<WindowSystemScreen> result;
    for (const X11Monitor& m : layout.primaryFirst()) {
        // The ids and scales are the same as in shareableContent; only the coordinates are the
        // window system's.
        result.append(WindowSystemScreen{m.id, layout.toWindowSystem(m.geometry), m.scale});
    }
    return result;
}

// Null when there is no copy to show: the grab was small, scaled, partly off the screen or had the
// pointer drawn in, or the image was changed since. The lookup goes by pixel address, so the grab
// must be passed on without being copied deeply.
std::unique_ptr<OverlayBackdrop> X11ScreenCaptureProvider::showAsBackdrop(const QImage& grab, std::uint32_t windowID,
                                                                          std::optional<QColor> veil)
{
    if (!d->connectError.isEmpty() || xcb_connection_has_error(d->c)) {
        return nullptr;
    }
    const std::optional<SegmentPool::ServerCopy> copy = d->pool->serverCopy(grab.constBits());
    // The address alone does not prove a match: an image wrapped around just the first rows of the
    // buffer starts at the same place.
    if (!copy || copy->size != grab.size()) {
        return nullptr;
    }
    // The grab's buffer, and with it the copy, lives while the backdrop holds the image.
    auto image = std::make_shared<const QImage>(grab);
    return X11OverlayBackdrop::make(d->pool->pixmaps, copy->pixmap, windowID, veil, image);
}

// Only what nobody uses goes: buffers and copies belonging to living images stay. Without a server
// there is no pixmap pool to empty.
void X11ScreenCaptureProvider::releaseIdleMemory()
{
    d->pool->destroyFree();
    if (d->pool->pixmaps) {
        d->pool->pixmaps->releaseIdle();
    }
}

// Counts the free buffers only, not those held by images.
std::size_t X11ScreenCaptureProvider::keptGrabBytes() const { return d->pool->keptBytes(); }

std::size_t X11ScreenCaptureProvider::keptServerCopies() const
{
    QMutexLocker lock(&d->pool->mutex);
    // These copies belong to grabs; pixmaps waiting for reuse are counted by the pixmap pool.
    return std::size_t(d->pool->serverCopies.size());
}

// Matches by name, the same link between toolkit and X monitors that applyToolkitScales relies on.
// Nothing when no monitor has the screen's name and the single-screen case does not apply.
std::optional<std::uint32_t> X11ScreenCaptureProvider::displayID(const QScreen& screen)
{
    const X11DesktopLayout layout = d->layout();
    for (const X11Monitor& m : layout.monitors()) {
        if (m.name == screen.name()) {
            return m.id;
        }
    }
    // Without RandR monitors the one screen is the whole root.
    if (layout.monitors().size() == 1 && QGuiApplication::screens().size() == 1) {
        return layout.monitors().first().id;
    }
    return std::nullopt;
}

// A lost or missing server is no exception here, unlike in the captures: the layout's failure is
// caught and the position is simply absent.
std::optional<QPointF> X11ScreenCaptureProvider::pointerPosition()
{
    try {
        const X11DesktopLayout layout = d->layout();
        Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(d->c, xcb_query_pointer(d->c, d->root), nullptr));
        // On another X screen the coordinates belong to that screen's root and mean nothing in
        // this layout.
        if (!pointer || !pointer->same_screen) {
            return std::nullopt;
        }
        return layout.toToolkit(QPointF(pointer->root_x, pointer->root_y));
    } catch (const ScreenCapturePlatformError&) {
        return std::nullopt;
    }
}

std::unique_ptr<UncoveringWatch> X11ScreenCaptureProvider::watchUncovering(const QList<std::uint32_t>& windowIDs)
{
    // The watch gets only the ids and not this connection, on which layout() throws away the
    // events it finds.
    return X11UncoveringWatch::start(windowIDs);
}

} // namespace tavrinox
