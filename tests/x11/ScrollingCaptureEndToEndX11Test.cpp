// The real program's scrolling capture over windows of this test, started with the region hot
// key (the default capture method set to scrolling): the joined image holds no trace of the
// progress panel, and what keeps the capture from joining reaches the user: in the panel while
// it runs, in a notification when it ends.

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/foundation/settings/SettingsKeys.h"
#include "tests/support/Eventually.h"
#include "tests/support/NumberedLines.h"
#include "tests/x11/AccessibilityTree.h"
#include "tests/x11/TavrinoxProgramSupport.h"
#include "tests/x11/X11CaptureSupport.h"
#include "tests/x11/X11ServerPixels.h"

namespace tavrinox::test {
namespace {

using namespace std::chrono_literals;

constexpr int kLineHeight = kNumberedLineHeight;

// What a document shows on its lines.
enum class Lines {
    numbered,     // every line its own
    alternating,  // two lines, repeated: a scroll of an odd number of lines has several explanations
};

class DocumentView : public QWidget {
public:
    DocumentView(QSize size, Lines lines) : lines_(lines) { setFixedSize(size); }

    // From now on every line shows noise of its own: nothing of what was shown is left.
    void scramble()
    {
        scrambled_ = true;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect area = event->rect();
        if (!scrambled_ && lines_ == Lines::numbered) {
            paintNumberedLines(painter, area, width(), height() / kLineHeight);
            return;
        }
        for (int line = area.top() / kLineHeight; line <= area.bottom() / kLineHeight; ++line) {
            const QRect row(0, line * kLineHeight, width(), kLineHeight);
            if (scrambled_) {
                for (int x = 0; x < width(); x += 4) {
                    const std::uint32_t h = (std::uint32_t(line) * 2654435761u) ^ (std::uint32_t(x) * 40503u);
                    painter.fillRect(QRect(x, row.top(), 4, kLineHeight), QColor::fromRgb(h | 0xFF000000u));
                }
                continue;
            }
            painter.fillRect(row, line % 2 ? QColor(250, 250, 250) : QColor(225, 232, 245));
            painter.fillRect(QRect(line % 2 ? 30 : 200, row.top() + 4, 120, kLineHeight - 8), Qt::darkBlue);
        }
    }

private:
    Lines lines_;
    bool scrambled_ = false;
};

// A frameless window scrolled by the mouse wheel three lines a notch.
class ScrolledDocument : public QScrollArea {
public:
    ScrolledDocument(const QRect& geometry, Lines lines)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_ = new DocumentView(QSize(geometry.width(), 200 * kLineHeight), lines);
        setWidget(view_);
        verticalScrollBar()->setSingleStep(kLineHeight);
        setGeometry(geometry);
    }

    DocumentView& view() const { return *view_; }
    int scrolled() const { return verticalScrollBar()->value(); }

private:
    DocumentView* view_;
};

// Where the window manager put the document.
QRect onScreen(const QWidget& window) { return QRect(window.mapToGlobal(QPoint(0, 0)), window.size()); }

void wheelDown(QPoint at)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QStringLiteral("5")});
}

class ScrollingCaptureEndToEndTest : public ::testing::Test {
protected:
    void start(bool opensEditor)
    {
        ASSERT_TRUE(saveFolder.isValid());
        // The notices of this test come whatever the notification setting says.
        program.writeCaptureSettings(saveFolder.path(), {{SettingsKeys::language, QStringLiteral("english")},
                                                         {SettingsKeys::defaultCaptureMethod, QStringLiteral("scrolling")},
                                                         {SettingsKeys::copyToClipboard, false},
                                                         {SettingsKeys::openAnnotation, opensEditor}});
        ASSERT_TRUE(notifications.start());
        ASSERT_TRUE(program.startInTray());
    }

    void TearDown() override { program.stop(); }

    // The region hot key, then a drag over the frozen screen from one corner to the other.
    void pickRegion(const QRect& region)
    {
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(region.left()), QString::number(region.top())}));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+s")}));
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto overlay = commandOutput(QStringLiteral("xdotool"),
                                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("^Tavrinox Selection$")});
                return overlay && !overlay->trimmed().isEmpty();
            },
            10s, "the selection overlay"))
            << program.debugLog().right(600).toStdString();
        ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(region.center().x()),
                             QString::number(region.center().y())}));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(region.right() + 1),
                             QString::number(region.bottom() + 1)}));
        ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    }

    // The height joined so far, from the panel's detail line; 0 before the first frame.
    int joinedHeight()
    {
        const std::optional<QString> detail = accessibility.label(program.pid(), QStringLiteral(" / 32768 px"));
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("(\\d+) / 32768 px")).match(detail.value_or(QString()));
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    void expectAnEarlyEndToBeTold(bool opensEditor);

    QStringList savedFiles() const
    {
        return QDir(saveFolder.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir saveFolder;
    TavrinoxProcess program;
    AccessibilityTree accessibility;
    NotifyCallMonitor notifications;
};

// A region of the whole screen leaves the panel no place of its own: it lies over the region and
// is left out of every frame, the first one included, which is taken once it shows.
TEST_F(ScrollingCaptureEndToEndTest, ThePanelIsInNoFrameOfAWholeScreenRegion)
{
    start(false);
    const QRect screen(QPoint(0, 0), QGuiApplication::primaryScreen()->geometry().size());
    // Short of the whole screen: a window manager takes an undecorated window that covers all of
    // it for a full-screen one, above the panel.
    ScrolledDocument document(screen.adjusted(0, 40, 0, 0), Lines::numbered);
    document.show();
    ASSERT_TRUE(waitUntilPainted(document));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}));
    const QImage before = readServerRoot().convertToFormat(QImage::Format_RGB32);

    pickRegion(screen);
    std::optional<QRect> finish;
    ASSERT_TRUE(waitUntil([&] { return (finish = accessibility.button(program.pid(), QStringLiteral("Finish"))).has_value(); },
                          10s, "the progress panel"));
    ASSERT_TRUE(waitUntil([&] { return joinedHeight() > 0; }, 10s, "the first frame"));
    const QPoint wheel = screen.center() + QPoint(0, 200);
    for (int notch = 1; notch <= 3; ++notch) {
        const int joined = joinedHeight();
        wheelDown(wheel);
        ASSERT_TRUE(waitUntil([&] { return joinedHeight() > joined; }, 10s, "the scroll joined"))
            << "notch " << notch << ", scrolled " << document.scrolled();
    }
    // The panel is off the screen for each grab: a click may find it away.
    ASSERT_TRUE(waitUntil(
        [&] {
            xdotool({QStringLiteral("mousemove"), QString::number(finish->center().x()),
                     QString::number(finish->center().y()), QStringLiteral("click"), QStringLiteral("1")});
            return program.debugLog().contains(QStringLiteral("Captured image finalized"));
        },
        10s, "the capture saved"))
        << "Finish at " << finish->x() << "," << finish->y() << " " << finish->width() << "x" << finish->height() << "\n"
        << program.debugLog().right(3000).toStdString();

    ASSERT_EQ(savedFiles().size(), 1);
    const QImage saved = QImage(QDir(saveFolder.path()).filePath(savedFiles().constFirst())).convertToFormat(QImage::Format_RGB32);
    const QRegularExpressionMatch selected =
        QRegularExpression(QStringLiteral("Scrolling region selected height=(\\d+) width=(\\d+) x=(\\d+) y=(\\d+)"))
            .match(program.debugLog());
    ASSERT_TRUE(selected.hasMatch()) << program.debugLog().toStdString();
    const QRect region(selected.captured(3).toInt(), selected.captured(4).toInt(), selected.captured(2).toInt(),
                       selected.captured(1).toInt());
    ASSERT_EQ(saved.width(), region.width());
    ASSERT_GT(saved.height(), region.height()) << "nothing joined";
    // The first frame is the screen as it was before the capture, the panel's place included.
    EXPECT_EQ(differingPixels(saved.copy(QRect(QPoint(0, 0), region.size())), before.copy(region)), 0);
}

// The selection overlay leaves the region to a window that repaints late: the first frame is
// taken once the region shows again what was picked, not the overlay's veil and outline, nor the
// background the X server fills in meanwhile.
TEST_F(ScrollingCaptureEndToEndTest, TheFirstFrameIsTheRegionAsPickedNotWhatTheOverlayLeft)
{
    start(false);
    ScrolledDocument document(QRect(300, 260, 600, 480), Lines::numbered);
    document.show();
    ASSERT_TRUE(waitUntilPainted(document));
    const QRect area = onScreen(document);
    const QImage before = readServerPixels(area).convertToFormat(QImage::Format_RGB32);
    const BusyLoop late = repaintingLate(document);
    pickRegion(area);
    std::optional<QRect> finish;
    ASSERT_TRUE(waitUntil([&] { return (finish = accessibility.button(program.pid(), QStringLiteral("Finish"))).has_value(); },
                          10s, "the progress panel"));
    ASSERT_TRUE(waitUntil([&] { return joinedHeight() > 0; }, 10s, "the first frame"));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(finish->center().x()),
                         QString::number(finish->center().y()), QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == 1; }, 10s, "the capture saved"))
        << program.debugLog().right(1000).toStdString();
    const QImage saved =
        QImage(QDir(saveFolder.path()).filePath(savedFiles().constFirst())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), area.size());
    EXPECT_EQ(differingPixels(saved, before), 0);
}

// Lines that alternate, scrolled by three: a shift that several explain. The capture ends with
// what it had, and a notification says why, over the editor when it opens, or with the outputs.
void ScrollingCaptureEndToEndTest::expectAnEarlyEndToBeTold(bool opensEditor)
{
    start(opensEditor);
    ScrolledDocument document(QRect(300, 260, 600, 480), Lines::alternating);
    document.show();
    ASSERT_TRUE(waitUntilPainted(document));
    const QRect area = onScreen(document);
    pickRegion(area);
    ASSERT_TRUE(waitUntil([&] { return joinedHeight() > 0; }, 10s, "the first frame"))
        << program.debugLog().right(600).toStdString();
    wheelDown(area.center());
    ASSERT_TRUE(waitUntil([&] { return program.debugLog().contains(QStringLiteral("stopReason=ambiguousShift")); },
                          10s, "the capture to end"))
        << "scrolled " << document.scrolled() << "; the panel says "
        << accessibility.label(program.pid(), QStringLiteral(" / 32768 px")).value_or("nothing").toStdString();
    EXPECT_TRUE(waitUntil(
        [&] {
            return notifications.seen().contains(QStringLiteral("Scrolling capture ended early"))
                && notifications.seen().contains(QStringLiteral("The content repeats too much to tell how far it scrolled"));
        },
        10s, "the notification"))
        << notifications.seen().right(1500).toStdString();
    if (opensEditor) {
        EXPECT_TRUE(program.debugLog().contains(QStringLiteral("Annotation overlay presented")));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    } else {
        EXPECT_TRUE(waitUntil([&] { return savedFiles().size() == 1; }, 10s, "the capture saved"));
    }
}

TEST_F(ScrollingCaptureEndToEndTest, ACaptureThatCannotTellTheShiftSaysSoWithTheOutputs)
{
    expectAnEarlyEndToBeTold(false);
}

TEST_F(ScrollingCaptureEndToEndTest, ACaptureThatCannotTellTheShiftSaysSoOverTheEditor)
{
    expectAnEarlyEndToBeTold(true);
}

// Content that changes past any shift: the panel says that nothing joins while the capture runs
// on, and when it gives up, a notification says why, though the main window is closed.
TEST_F(ScrollingCaptureEndToEndTest, ContentThatCannotBeJoinedIsToldInThePanelThenInANotification)
{
    start(false);
    ScrolledDocument document(QRect(300, 260, 600, 480), Lines::numbered);
    document.show();
    ASSERT_TRUE(waitUntilPainted(document));
    pickRegion(onScreen(document));
    ASSERT_TRUE(waitUntil([&] { return joinedHeight() > 0; }, 10s, "the first frame"));
    document.view().scramble();
    EXPECT_TRUE(waitUntil(
        [&] { return accessibility.label(program.pid(), QStringLiteral("The view changed too much to join")).has_value(); },
        10s, "the panel's notice"));
    EXPECT_TRUE(waitUntil(
        [&] {
            return notifications.seen().contains(QStringLiteral("Capture failed"))
                && notifications.seen().contains(QStringLiteral("The page changed too much to stitch reliably."));
        },
        10s, "the notification"))
        << notifications.seen().right(1500).toStdString() << program.debugLog().toStdString();
    EXPECT_TRUE(savedFiles().isEmpty());
}

} // namespace
} // namespace tavrinox::test
