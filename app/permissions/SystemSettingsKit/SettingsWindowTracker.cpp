/*
 * Polls the window list on a timer and turns what it finds into two callbacks, one for a changed
 * frame and one for the end of tracking. Each refresh looks for windows of the wanted class,
 * converts the largest to application space and compares it with the last reported frame. Polls
 * without such a window go to missingApplication, which counts them and finally stops the timer.
 */
#include "app/permissions/SystemSettingsKit/SettingsWindowTracker.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace tavrinox {

namespace {
// A window must exceed both limits to supply the frame; a smaller one still counts as a sign that
// the program is running.
constexpr double kMinimumWidth = 320;
constexpr double kMinimumHeight = 240;
} // namespace

SettingsWindowTracker::SettingsWindowTracker(std::shared_ptr<ScreenCaptureProvider> windows, QString windowClass,
                                             QObject* parent)
    : QObject(parent), windows_(std::move(windows)), windowClass_(std::move(windowClass))
{
    // The timer takes whole milliseconds: 1000 / 30 = 33.3 is rounded to 33.
    timer_.setInterval(int(std::lround(pollInterval * 1000)));
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SettingsWindowTracker::refresh);
}

SettingsWindowTracker::~SettingsWindowTracker() = default;

void SettingsWindowTracker::start(bool)
{
    // Clears the state of an earlier run, so the first frame found is reported even if it has not
    // changed. The timer starts before the first poll, so a callback that calls stop() during that
    // poll really ends the tracking.
    stop();
    timer_.start();
    refresh();
}

void SettingsWindowTracker::stop()
{
    timer_.stop();
    currentFrame_.reset();
    hasActiveTrackingTarget_ = false;
    missingAppPollCount_ = 0;
}

// Pairs a screen with a display by display ID; a screen without an ID or a matching display is
// left out.
std::vector<ScreenSpacePair> SettingsWindowTracker::toolkitScreenPairs(const ShareableContent& content) const
{
    std::vector<ScreenSpacePair> pairs;
    for (QScreen* screen : QGuiApplication::screens()) {
        const std::optional<std::uint32_t> id = windows_->displayID(*screen);
        if (!id) {
            continue;
        }
        for (const CaptureDisplay& display : content.displays) {
            if (display.displayID == *id) {
                const QRect g = screen->geometry();
                pairs.push_back({Rect{double(g.x()), double(g.y()), double(g.width()), double(g.height())},
                                 display.frame});
                break;
            }
        }
    }
    return pairs;
}

void SettingsWindowTracker::refresh()
{
    if (!windows_ || windowClass_.isEmpty()) {
        missingApplication();
        return;
    }
    ShareableContent content;
    try {
        content = windows_->shareableContent();
    } catch (const std::exception&) {
        return;  // the list could not be read this time: neither found nor missing
    }
    bool running = false;
    std::optional<Rect> largest;
    double largestArea = 0;
    for (const CaptureWindow& window : content.windows) {
        if (window.ownerName.compare(windowClass_, Qt::CaseInsensitive) != 0) {
            continue;
        }
        running = true;
        const Rect frame = window.frame.standardized();
        // The largest area wins and a tie keeps the earlier window: 1000 x 500 beats 800 x 600,
        // while 1200 x 200 is too low to count.
        if (frame.width() > kMinimumWidth && frame.height() > kMinimumHeight
            && frame.width() * frame.height() > largestArea) {
            largest = frame;
            largestArea = frame.width() * frame.height();
        }
    }
    if (!running) {
        missingApplication();
        return;
    }
    hasActiveTrackingTarget_ = true;
    missingAppPollCount_ = 0;
    // The program runs but has no window large enough, so the last frame stays and nothing is
    // reported.
    if (!largest) {
        return;
    }
    const std::vector<ScreenSpacePair> pairs = screenPairs ? screenPairs(content) : toolkitScreenPairs(content);
    const Rect frame = windowFrameInApplicationSpace(*largest, pairs);
    if (!currentFrame_ || !(*currentFrame_ == frame)) {
        // Stored before the callback, so currentFrame() already gives the new value inside it.
        currentFrame_ = frame;
        if (onFrameChange) {
            onFrameChange(frame);
        }
    }
}

void SettingsWindowTracker::missingApplication()
{
    // Not seen yet since the start: the program may still be starting; wait without limit.
    if (!hasActiveTrackingTarget_ && !currentFrame_) {
        return;
    }
    // Twelve misses at 33 ms take about 0.4 s, and one sighting sets the count back to zero.
    // stop() comes before the callback so that a start() made inside it is not undone.
    if (++missingAppPollCount_ >= missingAppThreshold) {
        stop();
        if (onTrackingEnded) {
            onTrackingEnded();
        }
    }
}

} // namespace tavrinox
