#pragma once

// Helpers of the real-capture tests: independent readings of the screen (`xwd`, or GetImage on a
// connection of the test's own), and windows with known pixels.

#include <QColor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QDebug>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include "tests/x11/X11ServerPixels.h"

namespace tavrinox::test {

// A window as `xwd` reads it (ZPixmap, 24 or 32 bits per pixel), as an opaque QImage; `window`
// is "-root" or "-id" and the window's number.
inline QImage readWithXwd(const QStringList& window)
{
    QProcess xwd;
    xwd.start(QStringLiteral("xwd"), QStringList(window) << QStringLiteral("-silent"));
    if (!xwd.waitForFinished(20000) || xwd.exitCode() != 0) {
        qWarning() << "xwd failed" << xwd.errorString() << xwd.readAllStandardError();
        return {};
    }
    const QByteArray data = xwd.readAllStandardOutput();
    if (data.size() < 100) {
        return {};
    }
    const auto field = [&](int i) { return qFromBigEndian<quint32>(data.constData() + 4 * i); };
    const quint32 headerSize = field(0), format = field(2), width = field(4), height = field(5);
    const quint32 byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    // Depending on the visual it picks, xwd writes packed 24-bit or 32-bit pixels.
    const quint32 step = bitsPerPixel / 8;
    if (format != 2 || (step != 3 && step != 4) || bytesPerLine < step * width) {
        return {};
    }
    const qsizetype offset = qsizetype(headerSize) + qsizetype(colours) * 12;
    if (data.size() < offset + qsizetype(bytesPerLine) * height) {
        return {};
    }
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(data.constData() + offset + qsizetype(y) * bytesPerLine);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const uchar* p = row + step * x;
            const quint32 v = byteOrder == 0 ? (p[0] | p[1] << 8 | p[2] << 16)
                                             : (p[step - 1] | p[step - 2] << 8 | p[step - 3] << 16);
            out[x] = 0xFF000000u | v;
        }
    }
    return image;
}

// The root window as the X server composes it, read with one GetImage on a connection of the
// test's own: as independent of the program's capture code as `xwd -root`, and fast enough to
// poll on a busy machine (xwd takes seconds there for a 3840x2160 root). `xwd -root` also reads
// windows with a colormap of their own one by one and pastes them over each other: a window lying
// wholly inside another such window comes out black there, though the screen shows it.
inline QImage readRootPixels() { return readServerRoot(); }

// Number of pixels whose colour differs (compared as opaque RGB); all of them when the sizes differ.
inline qsizetype differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        return qsizetype(std::max(a.width() * a.height(), b.width() * b.height()));
    }
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qsizetype count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            count += (p[col] & 0xFFFFFF) != (q[col] & 0xFFFFFF);
        }
    }
    return count;
}

// A window painted with four coloured quadrants and a gradient band, so that offsets show.
class PatternWindow : public QWidget {
public:
    explicit PatternWindow(QColor base, bool bypassWindowManager = true) : base_(base)
    {
        if (bypassWindowManager) {
            setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        }
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int w = width(), h = height();
        p.fillRect(0, 0, w / 2, h / 2, base_);
        p.fillRect(w / 2, 0, w - w / 2, h / 2, base_.darker(150));
        p.fillRect(0, h / 2, w / 2, h - h / 2, base_.lighter(130));
        p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(20, 20, 20));
        for (int x = 0; x < w; ++x) {
            p.setPen(QColor((x * 7) % 256, (x * 3) % 256, 255 - (x % 256)));
            p.drawLine(x, h / 2 - 4, x, h / 2 + 4);
        }
    }

private:
    QColor base_;
};

// Shows the window at a root position and waits until the server shows its pixels.
inline bool showAt(QWidget& w, const QRect& geometry)
{
    w.setGeometry(geometry);
    w.show();
    return waitUntilPainted(w);
}

// Hides a window the window manager framed and waits until the frame is off the screen too: the
// manager takes it down in its own time, and a frame left there shows in the next test's reads.
inline bool hideFramed(QWidget& w)
{
    const xcb_window_t frame = topLevelAncestor(xcb_window_t(w.winId()));
    w.hide();
    return waitUntil([&] { return !isViewable(frame); }, std::chrono::seconds(5));
}

// Reads one clipboard target through another X client while our event loop serves the data
// (no blocking wait: we are the clipboard owner).
inline QByteArray readClipboardWithXclip(const QString& target)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", target, "-o"});
    if (!waitUntil([&] { return xclip.state() == QProcess::NotRunning; }, std::chrono::seconds(10))) {
        ADD_FAILURE() << "xclip did not end within 10 s";
        xclip.kill();
        xclip.waitForFinished(1000);
        return {};
    }
    if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0) {
        ADD_FAILURE() << "xclip failed: " << xclip.errorString().toStdString() << " "
                      << xclip.readAllStandardError().toStdString();
        return {};
    }
    return xclip.readAllStandardOutput();
}


// Keeps the thread that owns a window busy for `busy` out of every `busy + idle`, as an
// application that repaints late does: a part of the window uncovered meanwhile stays unpainted.
class BusyLoop : public QObject {
public:
    BusyLoop(std::chrono::milliseconds busy, std::chrono::milliseconds idle) : busy_(busy), idle_(idle) { schedule(); }

private:
    void schedule()
    {
        QTimer::singleShot(idle_, this, [this] {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < busy_.count()) {
            }
            schedule();
        });
    }

    std::chrono::milliseconds busy_;
    std::chrono::milliseconds idle_;
};

// Gives the window a background that the X server fills in at once when a part of it is
// uncovered, as most toolkits' windows have, and keeps it from repainting for 300 ms of every
// 330 ms.
inline BusyLoop repaintingLate(QWidget& window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const std::uint32_t background = 0x2040a0;
    xcb_change_window_attributes(connection, xcb_window_t(window.winId()), XCB_CW_BACK_PIXEL, &background);
    xcb_flush(connection);
    xcb_disconnect(connection);
    return BusyLoop(std::chrono::milliseconds(300), std::chrono::milliseconds(30));
}

} // namespace tavrinox::test
