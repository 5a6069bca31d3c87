// Two ways to put a dimmed frozen screen on screen in a full-screen override-redirect window,
// timed in the same run from the request until the X server shows the veil, after the buffers
// were given back (as after the program's idle release) and warm:
//   client: a Qt window painting the frozen image and the veil into its backing store (the
//           selection overlay's way; releasing means shrinking the store to one pixel), also
//           with the fresh store's pages written before the show;
//   server: the frozen screen copied from the root window into a fresh pixmap, dimmed there
//           with XRender and made the window's background, so no client buffer is touched
//           (the pixmaps are freed after each show).
// Run inside a test session, e.g.
//   scripts/with-x11-session.sh --geometry 3840x2160x24 -- build/bench/OverlayBackdropPathsBench
// Option: --runs N (10 by default).
#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QPaintEvent>
#include <QWidget>

#include <xcb/render.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/ProgramDriver.h"

namespace {

using namespace tavrinox::bench;

constexpr int kVeilAlpha = 90;

class ClientPanel : public QWidget {
public:
    explicit ClientPanel(QImage image)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint),
          image_(std::move(image))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : event->region()) {
            painter.drawImage(r, image_, r);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(event->rect(), QColor(0, 0, 0, kVeilAlpha));
    }

private:
    QImage image_;
};

// The server's way, on a connection of its own.
class ServerPanel {
public:
    ServerPanel(int width, int height) : width_(width), height_(height)
    {
        c_ = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = screen->root;
        depth_ = screen->root_depth;
        visual_ = screen->root_visual;
        format_ = pictureFormat();
        window_ = xcb_generate_id(c_);
        const uint32_t values[] = {1};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, uint16_t(width), uint16_t(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_flush(c_);
    }
    ~ServerPanel()
    {
        release();
        xcb_destroy_window(c_, window_);
        xcb_disconnect(c_);
    }

    // Copies the root into a pixmap, dims it into a second one and shows that as the background.
    void freezeAndShow()
    {
        frozen_ = xcb_generate_id(c_);
        dimmed_ = xcb_generate_id(c_);
        xcb_create_pixmap(c_, depth_, frozen_, root_, uint16_t(width_), uint16_t(height_));
        xcb_create_pixmap(c_, depth_, dimmed_, root_, uint16_t(width_), uint16_t(height_));
        const xcb_gcontext_t gc = xcb_generate_id(c_);
        const uint32_t include[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS};
        xcb_create_gc(c_, gc, root_, XCB_GC_SUBWINDOW_MODE, include);
        xcb_copy_area(c_, root_, frozen_, gc, 0, 0, 0, 0, uint16_t(width_), uint16_t(height_));
        xcb_copy_area(c_, frozen_, dimmed_, gc, 0, 0, 0, 0, uint16_t(width_), uint16_t(height_));
        xcb_free_gc(c_, gc);
        const xcb_render_picture_t picture = xcb_generate_id(c_);
        xcb_render_create_picture(c_, picture, dimmed_, format_, 0, nullptr);
        const xcb_render_color_t veil{0, 0, 0, uint16_t(kVeilAlpha * 257)};
        const xcb_rectangle_t all{0, 0, uint16_t(width_), uint16_t(height_)};
        xcb_render_fill_rectangles(c_, XCB_RENDER_PICT_OP_OVER, picture, veil, 1, &all);
        xcb_render_free_picture(c_, picture);
        const uint32_t background[] = {dimmed_};
        xcb_change_window_attributes(c_, window_, XCB_CW_BACK_PIXMAP, background);
        xcb_map_window(c_, window_);
        xcb_flush(c_);
    }

    void hide()
    {
        xcb_unmap_window(c_, window_);
        xcb_flush(c_);
    }

    void release()
    {
        const uint32_t none[] = {XCB_BACK_PIXMAP_NONE};
        xcb_change_window_attributes(c_, window_, XCB_CW_BACK_PIXMAP, none);
        for (xcb_pixmap_t* p : {&frozen_, &dimmed_}) {
            if (*p) {
                xcb_free_pixmap(c_, *p);
                *p = 0;
            }
        }
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

private:
    xcb_render_pictformat_t pictureFormat()
    {
        xcb_render_query_pict_formats_reply_t* reply =
            xcb_render_query_pict_formats_reply(c_, xcb_render_query_pict_formats(c_), nullptr);
        xcb_render_pictformat_t result = 0;
        for (auto s = xcb_render_query_pict_formats_screens_iterator(reply); s.rem && !result;
             xcb_render_pictscreen_next(&s)) {
            for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem && !result; xcb_render_pictdepth_next(&d)) {
                for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v)) {
                    if (v.data->visual == visual_) {
                        result = v.data->format;
                        break;
                    }
                }
            }
        }
        free(reply);
        return result;
    }

    int width_, height_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0, window_ = 0;
    xcb_pixmap_t frozen_ = 0, dimmed_ = 0;
    uint8_t depth_ = 24;
    xcb_visualid_t visual_ = 0;
    xcb_render_pictformat_t format_ = 0;
};

// The veiled colour of a frozen pixel, give or take the rounding of either path.
bool isVeiled(uint32_t shown, QRgb frozen)
{
    const auto near = [](int value, int channel) { return std::abs(value - channel * (255 - kVeilAlpha) / 255) <= 2; };
    return near(int((shown >> 16) & 0xff), qRed(frozen)) && near(int((shown >> 8) & 0xff), qGreen(frozen))
           && near(int(shown & 0xff), qBlue(frozen));
}

// Runs `show` and waits, serving Qt's events, until the probe point shows the veiled frozen pixel.
std::optional<double> untilVeiled(const RootScreen& screen, QRgb frozen, const std::function<void()>& show)
{
    const int x = screen.width() / 8, y = screen.height() / 2;
    const Clock::time_point start = Clock::now();
    show();
    if (!pollUntil(
            [&] {
                QCoreApplication::processEvents();
                return isVeiled(screen.pixel(x, y).value_or(0), frozen);
            },
            10s, 100us)) {
        return std::nullopt;
    }
    return millisecondsSince(start);
}

bool untilRest(const RootScreen& screen, uint32_t rest)
{
    return pollUntil(
        [&] {
            QCoreApplication::processEvents();
            return screen.pixel(screen.width() / 8, screen.height() / 2).value_or(~0u) == rest;
        },
        10s);
}

void print(const char* name, const RootScreen& screen, std::vector<double> ms, double peerMedian)
{
    std::printf("OverlayBackdropPaths/%s/%dx%d median %.1f ms (min %.1f, max %.1f, n %zu); %.2fx the client path "
                "after release\n",
                name, screen.width(), screen.height(), median(ms), *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()), ms.size(), median(ms) / peerMedian);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        }
    }
    RootScreen screen;
    if (!screen.isAvailable() || QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "OverlayBackdropPathsBench needs the X11 test session\n");
        return 1;
    }
    QProcess::execute(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#5a7fa6")});
    const uint32_t rest = screen.pixel(screen.width() / 8, screen.height() / 2).value_or(0);
    const QString loadBefore = loadAverage();

    // The client paints what the server would have copied from the root: the resting colour.
    QImage frozen(screen.width(), screen.height(), QImage::Format_RGB32);
    frozen.fill(QColor::fromRgb(rest));
    ClientPanel client(frozen);
    client.setGeometry(0, 0, screen.width(), screen.height());
    ServerPanel server(screen.width(), screen.height());
    std::vector<double> clientCold, clientTouched, clientWarm, serverMs;
    for (int run = 0; run < runs; ++run) {
        for (std::vector<double>* series : {&clientCold, &clientTouched, &clientWarm}) {
            if (series != &clientWarm && client.backingStore()) {
                // The overlay's idle release.
                client.backingStore()->resize(QSize(1, 1));
            }
            if (series == &clientTouched && client.backingStore()) {
                // A fresh store whose pages were written before the show (as if while the screen froze).
                client.backingStore()->resize(client.size());
                if (auto* image = dynamic_cast<QImage*>(client.backingStore()->paintDevice())) {
                    for (qsizetype i = 0; i < image->sizeInBytes(); i += 4096) {
                        image->bits()[i] = 0;
                    }
                }
            }
            if (const auto ms = untilVeiled(screen, rest, [&] { client.show(); })) {
                series->push_back(*ms);
            }
            client.hide();
            untilRest(screen, rest);
        }
        if (const auto ms = untilVeiled(screen, rest, [&] { server.freezeAndShow(); })) {
            serverMs.push_back(*ms);
        }
        server.hide();
        untilRest(screen, rest);
        server.release();
        std::this_thread::sleep_for(200ms);
    }
    if (clientCold.empty() || serverMs.empty()) {
        std::fprintf(stderr, "a panel never showed\n");
        return 1;
    }
    const double peer = median(clientCold);
    print("client_after_release", screen, clientCold, peer);
    print("client_after_release_pages_touched_before", screen, clientTouched, peer);
    print("client_warm", screen, clientWarm, peer);
    print("server_pixmap", screen, serverMs, peer);
    std::printf("load before %s, after %s\n", qPrintable(loadBefore), qPrintable(loadAverage()));
    return 0;
}
