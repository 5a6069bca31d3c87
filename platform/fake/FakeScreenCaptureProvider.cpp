/*
 * Each capture method turns its arguments into a Call record, a source rectangle in capture
 * coordinates and a pixel size, and hands them to finish. That logs the call, runs beforeCapture,
 * applies the configured failures and otherwise returns the piece of the desktop made by cut.
 * mutex_ guards only the call log: the public settings are read without it, so they must not
 * change while another thread captures.
 */
#include "platform/fake/FakeScreenCaptureProvider.h"

#include <QMutexLocker>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace tavrinox {

ShareableContent FakeScreenCaptureProvider::shareableContent()
{
    {
        QMutexLocker lock(&mutex_);
        calls_.append(Call{QStringLiteral("shareableContent"), {}, {}, 0, {}, false, false});
    }
    if (shareableContentError) {
        throw ScreenCapturePlatformError(*shareableContentError);
    }
    return content;
}

QImage FakeScreenCaptureProvider::captureDisplay(const CaptureDisplay& display, const Rect& localRect,
                                                 QSize outputSize, const QList<CaptureWindow>& excludedWindows,
                                                 bool showsCursor)
{
    Call call{QStringLiteral("captureDisplay"), localRect, outputSize, display.displayID, {}, showsCursor, true};
    for (const CaptureWindow& w : excludedWindows) {
        call.excludedWindowIDs.append(w.windowID);
    }
    // localRect is relative to the display: on a display whose frame starts at x 1920, a local x
    // of 10 is cut at 1930. The log keeps the local rectangle.
    const Rect global = localRect.offsetBy(display.frame.minX(), display.frame.minY());
    return finish(call, global, outputSize);
}

QImage FakeScreenCaptureProvider::captureScreenshot(const Rect& rect, QSize outputSize, bool showsCursor)
{
    return finish(Call{QStringLiteral("captureScreenshot"), rect, outputSize, 0, {}, showsCursor, true}, rect,
                  outputSize);
}

QImage FakeScreenCaptureProvider::captureImageInRect(const Rect& rect)
{
    // Rounds up and keeps at least one pixel a side: 10.2 by 0 points gives 11 by 1.
    const QSize size(std::max(1, int(std::ceil(rect.width()))), std::max(1, int(std::ceil(rect.height()))));
    return finish(Call{QStringLiteral("captureImageInRect"), rect, {}, 0, {}, false, false}, rect, size);
}

QImage FakeScreenCaptureProvider::captureWindow(const CaptureWindow& window, std::optional<QSize> outputSize)
{
    const QSize size = outputSize.value_or(
        QSize(std::max(1, int(std::ceil(window.frame.width()))), std::max(1, int(std::ceil(window.frame.height())))));
    return finish(Call{QStringLiteral("captureWindow"), window.frame, outputSize.value_or(QSize()), window.windowID,
                       {}, false, outputSize.has_value()},
                  window.frame, size);
}

std::optional<std::uint32_t> FakeScreenCaptureProvider::displayID(const QScreen& screen)
{
    const auto it = screenDisplayIDs.constFind(screen.name());
    if (it == screenDisplayIDs.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

QList<FakeScreenCaptureProvider::Call> FakeScreenCaptureProvider::calls() const
{
    QMutexLocker lock(&mutex_);
    return calls_;
}

QList<FakeScreenCaptureProvider::Call> FakeScreenCaptureProvider::captureCalls() const
{
    QList<Call> result;
    // calls() locks mutex_ itself and returns a copy, so this method must not hold the lock.
    for (const Call& c : calls()) {
        if (c.operation != QLatin1String("shareableContent")) {
            result.append(c);
        }
    }
    return result;
}

QImage FakeScreenCaptureProvider::finish(const Call& call, const Rect& rect, QSize outputSize)
{
    {
        // Logged before the hook and the failures, so failed captures are listed too. The lock
        // ends here, so calls() still works while beforeCapture blocks.
        QMutexLocker lock(&mutex_);
        calls_.append(call);
    }
    if (beforeCapture) {
        beforeCapture();
    }
    if (captureError) {
        throw ScreenCapturePlatformError(*captureError);
    }
    if (answerWithoutImage) {
        return {};
    }
    // The answer's pixels stay counted until the last copy of the image is gone.
    struct Held {
        QImage pixels;
        std::shared_ptr<std::atomic<int>> live;
    };
    // The returned image only borrows these pixels; its cleanup function frees them and lowers the
    // count. Held shares the counter, so an image may outlive the provider.
    auto* held = new Held{cut(rect, outputSize), liveImages_};
    ++*held->live;
    const QImage& pixels = held->pixels;
    return QImage(
        pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), pixels.format(),
        [](void* info) {
            auto* done = static_cast<Held*>(info);
            --*done->live;
            delete done;
        },
        held);
}

QImage FakeScreenCaptureProvider::cut(const Rect& rect, QSize outputSize) const
{
    QImage out(outputSize, QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::black);
    if (desktop.isNull()) {
        return out;
    }
    // The source is relative to the desktop's corner: with desktopFrame starting at x -100, a
    // rectangle at x 50 reads from pixel 150.
    const Rect r = rect.standardized();
    const QRectF source(r.minX() - desktopFrame.minX(), r.minY() - desktopFrame.minY(), r.width(), r.height());
    QPainter p(&out);
    p.drawImage(QRectF(0, 0, outputSize.width(), outputSize.height()), desktop, source);
    return out;
}

namespace {

class FakeUncoveringWatch final : public UncoveringWatch {
public:
    FakeUncoveringWatch(std::optional<int> pollsUntilUncovered, int& polls)
        : remaining_(pollsUntilUncovered), polls_(polls)
    {
    }
    bool isUncovered() override
    {
        ++polls_;
        // With 2 the first poll leaves 1 and answers false, the second reaches 0 and answers true,
        // as do later ones. An empty count is never decremented and stays false.
        return remaining_ && --*remaining_ <= 0;
    }

private:
    std::optional<int> remaining_;
    // Refers to the provider's uncoveringPolls, so a watch must not be polled after the provider
    // is gone.
    int& polls_;
};

} // namespace

std::unique_ptr<UncoveringWatch> FakeScreenCaptureProvider::watchUncovering(const QList<std::uint32_t>& windowIDs)
{
    watchedWindows.append(windowIDs);
    return std::make_unique<FakeUncoveringWatch>(pollsUntilUncovered, uncoveringPolls);
}

} // namespace tavrinox
