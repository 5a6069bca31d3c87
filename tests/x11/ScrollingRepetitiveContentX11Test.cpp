// The scrolling capture over content that repeats: a real terminal scrolled back through numbered
// lines (log lines that differ only in their numbers, and prose), and a window of this test
// showing log lines, each turned by the mouse wheel one notch at a time and in fast bursts. The
// joined image must hold every line once, in order, or end early (with that stop reason) with
// what it had joined, never skipping or repeating a line.

#include "app/capture/ScreenCaptureKitService.h"
#include "app/capture/scrolling/ScrollingCaptureService.h"
#include "app/capture/scrolling/ScrollingFrameGrabber.h"
#include "app/foundation/concurrency/TaskCancellation.h"
#include "platform/linux/X11ScreenCaptureProvider.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"
#include "tests/x11/TavrinoxProgramSupport.h"

#include <QFont>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdio>

namespace tavrinox {
namespace {

using test::xdotool;

using namespace std::chrono_literals;

void wheelDown(int notches)
{
    QProcess::startDetached(QStringLiteral("xdotool"),
                            {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(notches),
                             QStringLiteral("--delay"), QStringLiteral("15"), QStringLiteral("5")});
}

// The same colours pixel for pixel, whatever the images' formats and colour spaces.
bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) {
                return false;
            }
        }
    }
    return true;
}

// Whether everything the notches sent so far scroll has been joined, from the joined height;
// known only where the test owns the scrolled window.
using CaughtUp = std::function<bool(int notchesSent, int joinedHeight)>;

// Scrolls by the next burst of notches each time the capture has joined what the last one
// brought (or at its start), then asks it to finish; a safety net finishes a capture that stops
// joining. Without `caughtUp`, a join is taken to be the whole burst's.
ScrollingCaptureResult captureWhileScrolling(const ScreenCaptureKitService& capture, const Rect& region,
                                             QList<int> bursts, CaughtUp caughtUp = {})
{
    ScrollingCaptureService service(ScrollingCaptureConfiguration{}, makeScrollingFrameGrabber(capture),
                                    [](std::chrono::nanoseconds d, std::stop_token t) { return cancellableSleep(d, t); });
    auto control = std::make_shared<ScrollingCaptureControl>();
    int joinedFrames = 0;
    int notchesSent = 0;
    auto progress = [&, control](int frames, int joinedHeight, int, ScrollingCaptureProgressPhase phase) {
        if (control->isFinishRequested) {
            return;
        }
        const bool started = frames == 1 && phase == ScrollingCaptureProgressPhase::waitingForScroll && joinedFrames == 0;
        // A burst's notches can reach the window over several polls on a busy machine: a join
        // may hold only the first of them.
        const bool ready = started || (caughtUp ? joinedFrames > 0 && caughtUp(notchesSent, joinedHeight)
                                                : phase == ScrollingCaptureProgressPhase::stitched && frames > joinedFrames);
        if (!ready) {
            return;
        }
        joinedFrames = std::max(frames, 1);
        if (bursts.isEmpty()) {
            control->isFinishRequested = true;
        } else {
            notchesSent += bursts.first();
            wheelDown(bursts.takeFirst());
        }
    };
    QObject guard;
    QTimer::singleShot(60s, &guard, [control] { control->isFinishRequested = true; });
    std::stop_source stop;
    return test::awaitTask(service.capture(region, {}, control, progress, stop.get_token()));
}

// ---- a terminal

constexpr int kCellWidth = 6;  // the 6x13 core font
constexpr int kCellHeight = 13;
constexpr int kColumns = 60;
constexpr int kRows = 30;

enum class TerminalText { logLines, prose, alikeThenNumbered };

// A header showing the ten digits from its sixth column, then lines numbered from 1 in their
// first four columns; "alike" lines all read 0000.
QString terminalLines(TerminalText text)
{
    static const char* const sentences[] = {
        "It was the best of times, it was the worst of times.",
        "Call me Ishmael.",
        "The sky above the port was the colour of television.",
        "All happy families are alike.",
        "In a hole in the ground there lived a hobbit, quietly.",
        "Far out in the uncharted backwaters of the galaxy.",
        "Happy families.",
    };
    QString result = QStringLiteral("---- 0123456789 ----\n");
    for (int n = 1; n <= 400; ++n) {
        switch (text) {
        case TerminalText::logLines:
            result += QStringLiteral("%1 worker processed item status ok\n").arg(n, 4, 10, QLatin1Char('0'));
            break;
        case TerminalText::prose:
            result += QStringLiteral("%1 %2\n").arg(n, 4, 10, QLatin1Char('0')).arg(QLatin1String(sentences[n % 7]));
            break;
        case TerminalText::alikeThenNumbered:
            result += QStringLiteral("%1 worker processed item status ok\n").arg(n <= 100 ? 0 : n, 4, 10, QLatin1Char('0'));
            break;
        }
    }
    return result;
}

class TerminalScrollingX11 : public ::testing::Test {
protected:
    void TearDown() override
    {
        terminal.kill();
        terminal.waitForFinished(3000);
    }

    // An xterm at rest at the top of its scroll-back, its header first; its text area is `region`.
    void openTerminal(TerminalText text)
    {
        ASSERT_TRUE(lines.open());
        lines.write(terminalLines(text).toUtf8());
        lines.flush();
        terminal.start(QStringLiteral("xterm"),
                       {QStringLiteral("-fn"), QStringLiteral("6x13"), QStringLiteral("-b"), QStringLiteral("0"),
                        QStringLiteral("+sb"), QStringLiteral("-sl"), QStringLiteral("5000"), QStringLiteral("-geometry"),
                        QStringLiteral("%1x%2+300+200").arg(kColumns).arg(kRows), QStringLiteral("-e"),
                        QStringLiteral("sh"), QStringLiteral("-c"),
                        QStringLiteral("cat '%1'; exec sleep 600").arg(lines.fileName())});
        if (!terminal.waitForStarted(5000)) {
            GTEST_SKIP() << "xterm is not installed";
        }
        QRect client;
        ASSERT_TRUE(test::waitUntil([&] { return (client = terminalArea()).isValid(); }, 10s, "the terminal window"));
        region = Rect(client.x(), client.y(), client.width(), client.height());
        const QPoint centre = client.center();
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())}));
        // Back to the top of the scroll-back: the header first, then line 1 (0000 when alike).
        const int firstNumber = text == TerminalText::alikeThenNumbered ? 0 : 1;
        ASSERT_TRUE(test::waitUntil(
            [&] {
                xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("40"),
                         QStringLiteral("--delay"), QStringLiteral("1"), QStringLiteral("4")});
                const QImage screen = grab();
                if (screen.isNull()) {
                    return false;
                }
                for (int d = 0; d < 10; ++d) {
                    digits[d] = cell(screen, 0, 5 + d);
                }
                return lineNumber(screen, 1) == firstNumber;
            },
            20s, "the terminal at the top of its scroll-back"));
    }

    // The text area of the xterm window: 60 x 30 cells of 6 x 13 pixels.
    QRect terminalArea() const
    {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--pid"), QString::number(terminal.processId())});
        search.waitForFinished(5000);
        const QStringList windows = QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        QRect result;
        for (const QString& id : windows) {
            const xcb_window_t window = id.toUInt();
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
            xcb_translate_coordinates_reply_t* t =
                xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
            if (g && t && g->width == kColumns * kCellWidth && g->height == kRows * kCellHeight) {
                result = QRect(t->dst_x, t->dst_y, g->width, g->height);
            }
            free(g);
            free(t);
        }
        xcb_disconnect(c);
        return result;
    }

    QImage grab() const
    {
        try {
            return capture.captureImageInRectSync(region).convertToFormat(QImage::Format_RGB32);
        } catch (const std::exception&) {
            return {};
        }
    }

    static QImage cell(const QImage& image, int line, int column)
    {
        return image.copy(column * kCellWidth, line * kCellHeight, kCellWidth, kCellHeight);
    }

    // The number in the first four columns of a line of an image; -1 when a glyph is no digit.
    int lineNumber(const QImage& image, int line) const
    {
        int number = 0;
        for (int column = 0; column < 4; ++column) {
            const QImage glyph = cell(image, line, column);
            const auto digit = std::find_if(std::begin(digits), std::end(digits),
                                            [&](const QImage& known) { return samePixels(known, glyph); });
            if (digit == std::end(digits)) {
                return -1;
            }
            number = number * 10 + int(digit - std::begin(digits));
        }
        return number;
    }

    // The numbers of every line of the joined image, in order (-1 for the header).
    QList<int> numbersOf(const QImage& joined) const
    {
        QList<int> numbers;
        const QImage image = joined.convertToFormat(QImage::Format_RGB32);
        for (int line = 0; line < image.height() / kCellHeight; ++line) {
            numbers.append(lineNumber(image, line));
        }
        return numbers;
    }

    QProcess terminal;
    QTemporaryFile lines;
    Rect region;
    QImage digits[10];  // the glyphs of the header's digits
    ScreenCaptureKitService capture{std::make_shared<X11ScreenCaptureProvider>()};
};

TEST_F(TerminalScrollingX11, EveryLineOnceInOrderAtEverySpeed)
{
    struct Case {
        const char* name;
        TerminalText text;
        QList<int> bursts;  // notches of five lines
    } cases[] = {
        {"log lines, one notch at a time", TerminalText::logLines, QList<int>(10, 1)},
        {"log lines, bursts of three notches", TerminalText::logLines, QList<int>(5, 3)},
        {"prose, one notch at a time", TerminalText::prose, QList<int>(10, 1)},
        {"prose, bursts of three notches", TerminalText::prose, QList<int>(5, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        openTerminal(c.text);
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        const ScrollingCaptureResult result = captureWhileScrolling(capture, region, c.bursts);
        const int lastShown = lineNumber(grab(), kRows - 1);
        const QList<int> numbers = numbersOf(result.image);
        std::printf("%s: joined lines %d to %d from %d frames; the terminal shows up to %d\n", c.name,
                    numbers.value(0), numbers.value(numbers.size() - 1), result.frameCount, lastShown);
        EXPECT_EQ(result.image.height() % kCellHeight, 0);
        QList<int> expected{-1};
        for (int n = 1; n <= lastShown; ++n) {
            expected.append(n);
        }
        EXPECT_EQ(result.stopReason, ScrollingCaptureStopReason::finishedByUser);
        EXPECT_EQ(numbers, expected) << "lines skipped, repeated or unread";
    }
}

// Alike lines, then numbered ones: once the numbered ones come in, how far it scrolled cannot be
// told; the capture ends there with the lines it had.
TEST_F(TerminalScrollingX11, AlikeLinesEndTheCaptureWithWhatItHad)
{
    openTerminal(TerminalText::alikeThenNumbered);
    if (HasFatalFailure() || IsSkipped()) {
        return;
    }
    const ScrollingCaptureResult result = captureWhileScrolling(capture, region, QList<int>(30, 1));
    EXPECT_EQ(result.stopReason, ScrollingCaptureStopReason::ambiguousShift);
    QList<int> numbers = numbersOf(result.image);
    ASSERT_GE(numbers.size(), kRows);
    EXPECT_EQ(numbers.takeFirst(), -1);
    EXPECT_EQ(numbers, QList<int>(numbers.size(), 0)) << "only the alike lines it had";
}

// ---- a window of this test

constexpr int kLogWidth = 520;
constexpr int kLogLineHeight = 16;
constexpr int kLogLines = 600;
constexpr int kLogViewport = 480;

// Log lines that differ only in their numbers, without antialiasing so that the window and the
// reference rendering agree to the pixel.
void paintLog(QPainter& painter, const QRect& area)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);
    const int first = std::max(0, area.top() / kLogLineHeight);
    const int last = std::min(kLogLines - 1, area.bottom() / kLogLineHeight);
    for (int line = first; line <= last; ++line) {
        painter.drawText(QRect(6, line * kLogLineHeight, kLogWidth, kLogLineHeight), Qt::AlignVCenter,
                         QStringLiteral("2024-06-01 12:00:00 INFO worker: processed item %1 ok")
                             .arg(line, 4, 10, QLatin1Char('0')));
    }
}

class LogView : public QWidget {
public:
    LogView() { setFixedSize(kLogWidth, kLogLines * kLogLineHeight); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        paintLog(painter, event->rect());
    }
};

TEST(LogWindowScrollingX11, JoinsTheLogRowForRowAtEverySpeed)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QImage document(kLogWidth, kLogLines * kLogLineHeight, QImage::Format_RGB32);
    {
        QPainter painter(&document);
        paintLog(painter, document.rect());
    }
    const ScreenCaptureKitService capture{std::make_shared<X11ScreenCaptureProvider>()};
    struct Case {
        const char* name;
        QList<int> bursts;  // notches of three lines
    } cases[] = {
        {"one notch at a time", QList<int>(10, 1)},
        {"bursts of five notches", QList<int>(5, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setWidget(new LogView);
        area.verticalScrollBar()->setSingleStep(kLogLineHeight);  // a terminal's whole lines
        area.resize(kLogWidth, kLogViewport);
        area.move(300, 260);
        area.show();
        // Wherever the window manager put it, once it shows the log's top.
        QRect onScreen;
        ASSERT_TRUE(test::waitUntil(
            [&] {
                onScreen = QRect(area.viewport()->mapToGlobal(QPoint(0, 0)), QSize(kLogWidth, kLogViewport));
                try {
                    const QImage shown =
                        capture.captureImageInRectSync(Rect(onScreen.x(), onScreen.y(), kLogWidth, kLogViewport))
                            .convertToFormat(QImage::Format_RGB32);
                    return samePixels(shown, document.copy(0, 0, kLogWidth, kLogViewport));
                } catch (const std::exception&) {
                    return false;
                }
            },
            10s, "the log on screen"));
        const QPoint centre = onScreen.center();
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())}));

        // Three lines a notch, up to the log's end.
        const CaughtUp caughtUp = [&](int notchesSent, int joinedHeight) {
            const int expected = std::min(notchesSent * 3 * kLogLineHeight, area.verticalScrollBar()->maximum());
            return area.verticalScrollBar()->value() == expected && joinedHeight == kLogViewport + expected;
        };
        const ScrollingCaptureResult result = captureWhileScrolling(
            capture, Rect(onScreen.x(), onScreen.y(), kLogWidth, kLogViewport), c.bursts, caughtUp);
        const int scrolled = area.verticalScrollBar()->value();
        std::printf("%s: scrolled %d rows, joined %d rows from %d frames\n", c.name, scrolled, result.image.height(),
                    result.frameCount);
        EXPECT_EQ(result.stopReason, ScrollingCaptureStopReason::finishedByUser);
        ASSERT_EQ(result.image.height(), kLogViewport + scrolled) << "rows repeated or missing";
        const QImage joined = result.image.convertToFormat(QImage::Format_RGB32);
        int differing = 0;
        for (int y = 0; y < joined.height(); ++y) {
            differing += !samePixels(joined.copy(0, y, kLogWidth, 1), document.copy(0, y, kLogWidth, 1));
        }
        EXPECT_EQ(differing, 0) << "rows that differ from the log";
    }
}

} // namespace
} // namespace tavrinox
