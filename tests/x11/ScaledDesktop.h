#pragma once

// The session's monitors as the toolkit places them and as RandR reports them, read with the
// tools a user has, and a window whose every device pixel differs from its neighbours: what the
// tests on scaled desktops measure against.

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <optional>

#include "tests/x11/TavrinoxProgramSupport.h"
#include "tests/x11/X11ServerPixels.h"

namespace tavrinox::test {

// The root window (or a part of it) as another X client reads it: one GetImage on a connection
// of the test's own (an image tool encoding the 4K root takes seconds on a busy machine).
inline QImage rootWindowPixels(std::optional<QRect> part = std::nullopt)
{
    return part ? readServerPixels(*part) : readServerRoot();
}

// A monitor as the toolkit places it (points) and as RandR reports it (root pixels), read with
// `xrandr`, not with the program's code.
struct Monitor {
    QString name;
    QRect points;
    QRect pixels;
    double scale = 1;

    QPoint toRoot(QPointF p) const
    {
        return pixels.topLeft() + QPoint(int(std::lround((p.x() - points.x()) * scale)),
                                         int(std::lround((p.y() - points.y()) * scale)));
    }
    // A rectangle of whole points whose corners fall on whole pixels.
    QRect toRoot(const QRect& p) const
    {
        const QPoint a = toRoot(QPointF(p.topLeft()));
        const QPoint b = toRoot(QPointF(p.topLeft() + QPoint(p.width(), p.height())));
        return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
    }
};

inline QList<Monitor> monitors()
{
    QHash<QString, QRect> pixels;
    const auto listed = commandOutput(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")});
    const QRegularExpression line(QStringLiteral("\\s*\\d+: [+*]*(\\S+) (\\d+)/\\d+x(\\d+)/\\d+\\+(\\d+)\\+(\\d+)"));
    for (const QString& text : listed.value_or(QString()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch()) {
            pixels.insert(m.captured(1), QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(),
                                               m.captured(3).toInt()));
        }
    }
    QList<Monitor> result;
    for (const QScreen* screen : QGuiApplication::screens()) {
        QRect native = pixels.value(screen->name());
        if (native.isNull() && pixels.size() == 1) {
            native = pixels.cbegin().value();
        }
        result.append(Monitor{screen->name(), screen->geometry(), native, screen->devicePixelRatio()});
    }
    return result;
}

// A window whose every device pixel differs from its neighbours, however the toolkit scales it.
class DevicePatternWindow : public QWidget {
public:
    explicit DevicePatternWindow(const QRect& points) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(points);
    }

    static QRgb colorAt(int x, int y) { return qRgb(x & 0xff, y & 0xff, ((x >> 8) * 97 + (y >> 8) * 53 + x * 3) & 0xff); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal ratio = devicePixelRatioF();
        QImage pattern(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)), QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y) {
            for (int x = 0; x < pattern.width(); ++x) {
                pattern.setPixel(x, y, colorAt(x, y));
            }
        }
        pattern.setDevicePixelRatio(ratio);
        QPainter(this).drawImage(QPointF(0, 0), pattern);
    }
};

} // namespace tavrinox::test
