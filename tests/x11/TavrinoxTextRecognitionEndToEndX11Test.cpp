// The real program reads text off the screen: the tray menu's OCR item, a drag over a window that
// shows known text, and the clipboard read back by another X client.
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/output/ExportPreferences.h"
#include "tests/support/Eventually.h"
#include "tests/x11/StatusNotifierWatcherStub.h"
#include "tests/x11/TavrinoxProgramSupport.h"

namespace tavrinox::test {
namespace {

using namespace std::chrono_literals;

const QString kShownText = QStringLiteral("Quarterly report ready");

// A window of the test process with one line of large dark text on white.
class TextWindow : public QWidget {
public:
    TextWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(300, 250, 640, 160);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(36);
        painter.setFont(font);
        painter.setPen(QColor(20, 20, 20));
        painter.drawText(rect(), Qt::AlignCenter, kShownText);
    }
};

class TavrinoxTextRecognitionEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        watcher = std::make_unique<StatusNotifierWatcherStub>();
        if (!watcher->publish()) {
            GTEST_SKIP() << "a StatusNotifierWatcher already runs on this bus";
        }
        // The system recogniser: it reads clean interface text reliably and needs no model files.
        // Captures are saved, without the editor or a notification, into a folder of the test.
        ASSERT_TRUE(saveFolder.isValid());
        program.writeSettings({{ExportPreferenceKeys::textRecognitionEngine, QStringLiteral("appleVision")},
                               {QStringLiteral("general.language.v1"), QStringLiteral("english")},
                               {AppSettingsKeys::saveDirectoryPath, saveFolder.path()},
                               {ExportPreferenceKeys::saveToLocal, true},
                               {ExportPreferenceKeys::openAnnotation, false},
                               {ExportPreferenceKeys::showNotification, false},
                               {ExportPreferenceKeys::format, QStringLiteral("png")}});
        program.enableSilentLoginStart();
        program.start();
        ASSERT_TRUE(program.isRunning()) << program.output().toStdString();
        ASSERT_TRUE(waitUntil([this] { return !watcher->registeredSenders().isEmpty(); }, 10s,
                              "the program to register its tray item"))
            << program.output().toStdString();
    }
    void TearDown() override
    {
        program.stop();
        watcher.reset();
    }

    static QDBusMessage callProgram(const QString& service, const QString& path, const QString& method,
                                    const QVariantList& arguments, const QString& interface)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, 5000);
    }

    // Chooses the tray menu's item with this label the way a panel does; false when it is missing.
    bool chooseTrayItem(const QString& label)
    {
        const QString service = watcher->registeredSenders().constLast();
        const QDBusMessage menuPath =
            callProgram(service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("Get"),
                        {QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Menu")},
                        QStringLiteral("org.freedesktop.DBus.Properties"));
        if (menuPath.type() != QDBusMessage::ReplyMessage || menuPath.arguments().isEmpty()) {
            return false;
        }
        const QString path =
            menuPath.arguments().constFirst().value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
        const QString menu = QStringLiteral("com.canonical.dbusmenu");
        callProgram(service, path, QStringLiteral("AboutToShow"), {0}, menu);
        const QDBusMessage layout = callProgram(service, path, QStringLiteral("GetLayout"), {0, -1, QStringList()}, menu);
        if (layout.type() != QDBusMessage::ReplyMessage || layout.arguments().size() < 2) {
            return false;
        }
        DBusMenuNode root;
        layout.arguments().at(1).value<QDBusArgument>() >> root;
        for (const DBusMenuNode& item : root.children) {
            if (item.label() == label) {
                callProgram(service, path, QStringLiteral("Event"),
                            {item.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u}, menu);
                return true;
            }
        }
        return false;
    }

    // Whether the program has the Tesseract library mapped.
    bool tesseractMapped()
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program.pid()));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libtesseract");
    }

    // The program's mapped windows, as xdotool finds them.
    qsizetype visibleWindows() { return visibleWindowsOf(program.pid()).size(); }

    // Drags from one corner of `area` to the other once the region picker shows (the picker takes
    // the drag once its window follows the pointer).
    void dragOver(const QRect& area, qsizetype windowsBefore)
    {
        const QPoint from = area.topLeft() + QPoint(10, 10);
        const QPoint to = area.bottomRight() - QPoint(10, 10);
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())}));
        ASSERT_TRUE(waitUntil([&] { return visibleWindows() > windowsBefore; }, 5s, "the region picker to show"));
        ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number((from.x() + to.x()) / 2),
                             QString::number((from.y() + to.y()) / 2)}));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())}));
        ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    }

    // Whether the program logged `copied`; a recognition that failed ends the wait at once.
    bool recognitionLogged(const QString& copied)
    {
        waitUntil(
            [&] {
                const QString log = program.debugLog();
                return log.contains(copied) || log.contains(QStringLiteral("Error handled"));
            },
            60s);
        return program.debugLog().contains(copied);
    }

    QString clipboardText() const
    {
        const auto text = commandOutput(QStringLiteral("xclip"), {QStringLiteral("-selection"),
                                                                  QStringLiteral("clipboard"), QStringLiteral("-o")});
        return text ? text->simplified() : QString();
    }

    std::unique_ptr<StatusNotifierWatcherStub> watcher;
    QTemporaryDir saveFolder;
    TavrinoxProcess program;
};

TEST_F(TavrinoxTextRecognitionEndToEndTest, DragOverTextPutsTheTextOnTheClipboard)
{
    TextWindow window;
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isVisible() && window.windowHandle()->isExposed(); }, 5s,
                          "the text window"));
    const QRect shown = window.geometry();
    const qsizetype windowsBefore = visibleWindows();
    // The recogniser's libraries are loaded by the first recognition, not at start.
    EXPECT_FALSE(tesseractMapped());

    ASSERT_TRUE(chooseTrayItem(QStringLiteral("OCR")));
    ASSERT_TRUE(waitUntil(
        [this] { return program.debugLog().contains(QStringLiteral("Frozen screen capture succeeded context=selectionOCR")); },
        10s, "the frozen screen"))
        << program.debugLog().toStdString();
    ASSERT_NO_FATAL_FAILURE(dragOver(shown, windowsBefore));

    ASSERT_TRUE(recognitionLogged(QStringLiteral("Selection OCR copied")))
        << program.debugLog().toStdString();
    const auto clipboard = commandOutput(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                                   QStringLiteral("-o")});
    ASSERT_TRUE(clipboard.has_value());
    EXPECT_EQ(clipboard->simplified(), kShownText);
    EXPECT_TRUE(tesseractMapped());
}

// The tray menu reads the text of the latest saved capture: a region saved over known text, then
// "OCR Latest Capture" puts that text on the clipboard.
TEST_F(TavrinoxTextRecognitionEndToEndTest, TheTrayReadsTheLatestSavedCapture)
{
    TextWindow window;
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isVisible() && window.windowHandle()->isExposed(); }, 5s,
                          "the text window"));
    const qsizetype windowsBefore = visibleWindows();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+s")}));
    ASSERT_TRUE(waitUntil(
        [this] { return program.debugLog().contains(QStringLiteral("Frozen screen capture succeeded context=region")); },
        10s, "the frozen screen"))
        << program.debugLog().toStdString();
    dragOver(window.geometry(), windowsBefore);
    ASSERT_TRUE(waitUntil(
        [this] {
            return program.debugLog().contains(QStringLiteral("Captured image finalized")) &&
                   QDir(saveFolder.path()).entryList({QStringLiteral("*.png")}, QDir::Files).size() == 1;
        },
        10s, "the capture saved"))
        << program.debugLog().toStdString();

    ASSERT_TRUE(chooseTrayItem(QStringLiteral("OCR Latest Capture")));
    ASSERT_TRUE(recognitionLogged(QStringLiteral("OCR copied")))
        << program.debugLog().toStdString();
    EXPECT_EQ(clipboardText(), kShownText);
}

} // namespace
} // namespace tavrinox::test
