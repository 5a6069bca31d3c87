// The scrolling capture on real X11 scrolls: a window of this test shows a long document of
// numbered lines, xdotool turns the mouse wheel over it at two speeds, and the joined image must
// be the document's own rendering, row for row, with no row repeated or missing.

#include "app/capture/CaptureExclusionRegistry.h"
#include "app/capture/ScreenCaptureKitService.h"
#include "app/capture/scrolling/ScrollingCaptureProgressController.h"
#include "app/capture/scrolling/ScrollingCaptureService.h"
#include "app/capture/scrolling/ScrollingFrameGrabber.h"
#include "app/foundation/concurrency/TaskCancellation.h"
#include "platform/linux/X11FloatingWindowHints.h"
#include "platform/linux/X11GlobalHotkeyRegistrar.h"
#include "platform/linux/X11ScreenCaptureProvider.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"
#include "tests/support/NumberedLines.h"
#include "tests/x11/X11ServerPixels.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace tavrinox {
namespace {

constexpr int kDocumentWidth = 600;
constexpr int kDocumentHeight = 300 * test::kNumberedLineHeight;
constexpr int kViewportHeight = 480;
// Three lines per wheel notch: 39 rows, never a whole number of thumbnail rows.
constexpr int kSingleStep = 13;

void paintDocument(QPainter& painter, const QRect& area)
{
    test::paintNumberedLines(painter, area, kDocumentWidth, kDocumentHeight / test::kNumberedLineHeight);
}

class DocumentView : public QWidget {
public:
    DocumentView() { setFixedSize(kDocumentWidth, kDocumentHeight); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        paintDocument(painter, event->rect());
    }
};

// The document as a screen of `scale` shows it: device pixels.
QImage documentRendering(qreal scale = 1)
{
    QImage image(int(kDocumentWidth * scale), int(kDocumentHeight * scale), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintDocument(painter, QRect(0, 0, kDocumentWidth, kDocumentHeight));
    return image;
}

void wheelDown(int notches)
{
    QProcess::startDetached(QStringLiteral("xdotool"),
                            {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(notches),
                             QStringLiteral("--delay"), QStringLiteral("15"), QStringLiteral("5")});
}

// Rows one wheel notch scrolls: three lines of the single step.
constexpr int kRowsPerNotch = 3 * kSingleStep;

class ScrollingCaptureX11 : public ::testing::Test {
protected:
    ScrollingCaptureX11() = default;
    // Unmanaged, so that it lies on whole points: a window manager may put a frame's client at an
    // odd pixel, half a point away from any position the test can name in points. Set before the
    // first show: a managed window hidden again stays the manager's until it lets go of it.
    explicit ScrollingCaptureX11(QScreen* unmanagedOn) : unmanagedOn_(unmanagedOn) {}

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        area.setWindowTitle(QStringLiteral("Scrolling document"));
        area.setFrameShape(QFrame::NoFrame);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setWidget(new DocumentView);
        area.verticalScrollBar()->setSingleStep(kSingleStep);
        area.resize(kDocumentWidth, kViewportHeight);
        QPoint at(300, 260);
        if (unmanagedOn_) {
            area.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
            at += unmanagedOn_->geometry().topLeft();
        }
        area.move(at);
        area.show();
        ASSERT_TRUE(test::waitUntilPainted(area));
        pointAtTheDocument();
    }

    // The region is the document's viewport on the screen; the wheel turns over its centre.
    void pointAtTheDocument()
    {
        const QPoint topLeft = area.viewport()->mapToGlobal(QPoint(0, 0));
        region = Rect(topLeft.x(), topLeft.y(), kDocumentWidth, kViewportHeight);
        const QPoint centre = topLeft + QPoint(kDocumentWidth / 2, kViewportHeight / 2);
        // xdotool speaks the server's pixels; a screen keeps its top-left corner there at any scale.
        const QPoint origin = area.screen()->geometry().topLeft();
        const QPoint pixel = origin + (centre - origin) * area.devicePixelRatioF();
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(pixel.x()), QString::number(pixel.y())});
        ASSERT_TRUE(test::waitUntil([&] { return QCursor::pos() == centre; })) << "the pointer over the document";
    }

    // Scrolls `steps` times by `notches`, each once the capture has taken its first frame or
    // joined the scroll before; asks to finish once the last one is joined. The pace is the
    // capture's own, however busy the machine.
    ScrollingCaptureResult captureWhileScrolling(int steps, int notches, QList<std::uint32_t> excluded = {})
    {
        ScrollingCaptureService service(ScrollingCaptureConfiguration{}, makeScrollingFrameGrabber(capture),
                                        [](std::chrono::nanoseconds d, std::stop_token t) { return cancellableSleep(d, t); });
        auto control = std::make_shared<ScrollingCaptureControl>();
        int frames = 0;
        int joined = 0;
        int sent = 0;
        const int start = area.verticalScrollBar()->value();
        const auto progress = [&](int frameCount, int joinedHeight, int, ScrollingCaptureProgressPhase) {
            frames = frameCount;
            joined = joinedHeight;
        };
        // The scroll sent last has reached the document and the capture has joined it (in the
        // screen's pixels).
        const qreal scale = area.devicePixelRatioF();
        const auto caughtUp = [&] {
            const int scrolled = area.verticalScrollBar()->value() - start;
            return frames >= 1 && scrolled == sent * notches * kRowsPerNotch &&
                   (sent == 0 || joined == int((kViewportHeight + scrolled) * scale));
        };
        QTimer pace;
        QObject::connect(&pace, &QTimer::timeout, &area, [&] {
            if (control->isFinishRequested || !caughtUp()) {
                return;
            }
            if (sent < steps) {
                ++sent;
                wheelDown(notches);
            } else {
                control->isFinishRequested = true;
            }
        });
        pace.start(20);
        std::stop_source stop;
        return test::awaitTask(service.capture(region, excluded, control, progress, stop.get_token()));
    }

    // The joined image is the document's rendering at the screen's scale, row for row.
    void expectDocumentRows(const ScrollingCaptureResult& result)
    {
        const int scrolled = area.verticalScrollBar()->value();
        const qreal scale = area.devicePixelRatioF();
        const QImage rendering = scale == 1 ? document : documentRendering(scale);
        std::printf("scrolled %d rows, joined %d rows from %d frames\n", scrolled, result.image.height(),
                    result.frameCount);
        EXPECT_GT(result.frameCount, 2);
        ASSERT_EQ(result.image.height(), int((kViewportHeight + scrolled) * scale)) << "rows repeated or missing";
        ASSERT_EQ(result.image.width(), rendering.width());
        const QImage joined = result.image.convertToFormat(QImage::Format_RGB32);
        int mismatches = 0;
        for (int y = 0; y < joined.height() && mismatches < 5; ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(joined.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(rendering.constScanLine(y));
            for (int x = 0; x < rendering.width(); ++x) {
                if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF)) {
                    ADD_FAILURE() << "row " << y << " differs from the document at column " << x << std::hex << ": "
                                  << (a[x] & 0xFFFFFF) << " instead of " << (b[x] & 0xFFFFFF);
                    ++mismatches;
                    break;
                }
            }
        }
    }

    QScreen* const unmanagedOn_ = nullptr;
    QScrollArea area;
    Rect region;
    const QImage document = documentRendering();
    ScreenCaptureKitService capture{std::make_shared<X11ScreenCaptureProvider>()};
};

TEST_F(ScrollingCaptureX11, SlowWheelScrollsJoinToTheDocument)
{
    // One notch (39 rows) at a time, each settling before the next.
    expectDocumentRows(captureWhileScrolling(10, 1));
}

TEST_F(ScrollingCaptureX11, ScrollsHalfwayBetweenSampleRowsJoinToTheDocument)
{
    // Two notches (78 rows) at a time: 58.5 sample rows of 480 / 360 frame rows each.
    expectDocumentRows(captureWhileScrolling(6, 2));
}

TEST_F(ScrollingCaptureX11, FastWheelBurstsJoinToTheDocument)
{
    // Four notches in 60 ms (156 rows) per burst, with the progress panel shown and left out.
    X11GlobalHotkeyRegistrar registrar;
    ScrollingCaptureProgressController panel(registrar, std::make_shared<X11FloatingWindowHints>(),
                                             std::make_shared<CaptureExclusionRegistry>());
    panel.show(AppStrings{AppLanguage::english}, region);
    ASSERT_TRUE(test::waitUntil([&] { return test::isViewable(panel.windowNumber()); })) << "the progress panel";
    expectDocumentRows(captureWhileScrolling(6, 4, {panel.windowNumber()}));
    panel.dismiss();
}

TEST_F(ScrollingCaptureX11, ProgressPanelStaysOutOfARegionAtTheTopOfTheScreen)
{
    // The region covers the top centre of the screen, where the panel would sit.
    area.move(660, 0);
    ASSERT_TRUE(test::waitUntil([&] {
        const QPoint topLeft = area.viewport()->mapToGlobal(QPoint(0, 0));
        return topLeft.y() < 60 && topLeft.x() < 760;
    }));
    ASSERT_TRUE(test::waitUntilPainted(area));
    pointAtTheDocument();
    const QPoint topLeft = area.viewport()->mapToGlobal(QPoint(0, 0));
    X11GlobalHotkeyRegistrar registrar;
    ScrollingCaptureProgressController panel(registrar, std::make_shared<X11FloatingWindowHints>(),
                                             std::make_shared<CaptureExclusionRegistry>());
    panel.show(AppStrings{AppLanguage::english}, region);
    ASSERT_TRUE(test::waitUntil([&] { return test::isViewable(panel.windowNumber()); })) << "the progress panel";
    expectDocumentRows(captureWhileScrolling(6, 1, {panel.windowNumber()}));
    const QRect regionOnScreen(topLeft, QSize(kDocumentWidth, kViewportHeight));
    EXPECT_FALSE(panel.panel()->frameGeometry().intersects(regionOnScreen))
        << ::testing::PrintToString(panel.panel()->frameGeometry());
    panel.dismiss();
}

// The same on a scaled desktop: the document on the monitor scaled most, joined in its device
// pixels. At a fractional scale a scroll of whole points moves the text by half pixels, so no one
// rendering of the document can match every frame: those sessions skip it.
class ScaledScrollingCaptureX11 : public ScrollingCaptureX11 {
protected:
    ScaledScrollingCaptureX11() : ScrollingCaptureX11(mostScaledScreen()) {}

    static QScreen* mostScaledScreen()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        for (QScreen* s : QGuiApplication::screens()) {
            screen = s->devicePixelRatio() > screen->devicePixelRatio() ? s : screen;
        }
        return screen;
    }
};

TEST_F(ScaledScrollingCaptureX11, WheelScrollsJoinToTheDocumentInTheScreensPixels)
{
    QScreen* screen = mostScaledScreen();
    const qreal scale = screen->devicePixelRatio();
    if (scale == 1) {
        GTEST_SKIP() << "the session came out unscaled";
    }
    if (scale != std::floor(scale)) {
        GTEST_SKIP() << "scale " << scale << " moves the text by half pixels at every scroll";
    }
    ASSERT_EQ(area.screen(), screen);
    ASSERT_EQ(area.devicePixelRatioF(), scale);
    expectDocumentRows(captureWhileScrolling(6, 2));
}

TEST_F(ScrollingCaptureX11, ClosingTheScrolledWindowEndsWithAClearError)
{
    ScrollingCaptureService service(ScrollingCaptureConfiguration{}, makeScrollingFrameGrabber(capture),
                                    [](std::chrono::nanoseconds d, std::stop_token t) { return cancellableSleep(d, t); });
    auto control = std::make_shared<ScrollingCaptureControl>();
    // One scroll once the first frame is taken; the window closes once that scroll is joined, so
    // the frames after it show what lay behind the window. The pace is the capture's own.
    int frames = 0;
    int joined = 0;
    const auto progress = [&](int frameCount, int joinedHeight, int, ScrollingCaptureProgressPhase) {
        frames = frameCount;
        joined = joinedHeight;
    };
    const int shown = int(kViewportHeight * area.devicePixelRatioF());
    bool scrolled = false;
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, &area, [&] {
        if (!scrolled && frames >= 1) {
            scrolled = true;
            wheelDown(1);
        } else if (scrolled && joined > shown && area.isVisible()) {
            area.close();
        }
    });
    pace.start(20);
    std::stop_source stop;
    QCoro::Task<ScrollingCaptureResult> capturing = service.capture(region, {}, control, progress, stop.get_token());
    const bool ended = test::waitUntil([&] { return capturing.isReady(); }, std::chrono::seconds(60));
    EXPECT_TRUE(ended) << "the capture went on " << frames << " frames after the window closed";
    EXPECT_FALSE(area.isVisible()) << "the scroll was never joined: " << joined << " rows";
    control->isFinishRequested = true;
    try {
        const ScrollingCaptureResult result = test::awaitTask(std::move(capturing));
        ADD_FAILURE() << "joined " << result.frameCount << " frames after the window closed";
    } catch (const ScrollingCaptureServiceError& error) {
        EXPECT_EQ(error.code(), ScrollingCaptureServiceError::Code::couldNotAlignFrames);
    }
}

} // namespace
} // namespace tavrinox
