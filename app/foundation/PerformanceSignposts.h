#pragma once

// Named, timed intervals around the steps that decide how quick a capture feels. They go to
// the logging category "tavrinox.performance" (debug level, off unless enabled by the Qt
// logging rules) and, when a debug log store is attached, to the debug log. Nothing reads them
// back; they change no behaviour.

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>

#include <cstdint>

namespace tavrinox {

class DebugLogStore;

Q_DECLARE_LOGGING_CATEGORY(lcPerformance)

// The measured intervals.
namespace SignpostInterval {
inline const QString freezeDesktop = QStringLiteral("FreezeDesktop");
inline const QString selectionOverlayPresent = QStringLiteral("SelectionOverlayPresent");
inline const QString selectionOverlayDraw = QStringLiteral("SelectionOverlayDraw");
inline const QString overlayDismiss = QStringLiteral("OverlayDismiss");
inline const QString annotationOverlayPresent = QStringLiteral("AnnotationOverlayPresent");
inline const QString saveCapture = QStringLiteral("SaveCapture");
} // namespace SignpostInterval

struct SignpostID {
    std::uint64_t value = 0;
    friend bool operator==(const SignpostID&, const SignpostID&) = default;
};

struct SignpostIntervalState {
    QString name;
    SignpostID id;
    std::int64_t startNanoseconds = 0;
};

class PerformanceSignposter {
public:
    // For an interval of which only one can be open at a time.
    static constexpr SignpostID exclusiveID{0xEEEEB0B5B2B2EEEEull};

    // A new identifier, for intervals that may overlap others of the same name.
    SignpostID makeSignpostID();

    SignpostIntervalState beginInterval(const QString& name, SignpostID id);
    // Returns the measured duration in nanoseconds.
    std::int64_t endInterval(const QString& name, const SignpostIntervalState& state);

    // Also record intervals in the store's log (at info level, "Performance interval"); the
    // store is used on its own thread. Null detaches.
    static void attachDebugLogStore(DebugLogStore* store);

private:
    friend PerformanceSignposter& performanceSignposter();
    PerformanceSignposter();

    QElapsedTimer clock_;
};

// The one process-wide signposter, built on first use.
PerformanceSignposter& performanceSignposter();
bool isPerformanceSignposterBuilt();

} // namespace tavrinox
