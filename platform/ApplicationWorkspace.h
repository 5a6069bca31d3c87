#pragma once

// The running applications as the desktop sees them: which one is frontmost, when another one
// becomes frontmost, and a request to bring one to the front.

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavrinox {

// An application, identified by its process and the window through which it was frontmost.
struct RunningApplication {
    std::int32_t processIdentifier = 0;  // 0 when the window names no process
    std::uint32_t windowID = 0;
    QString name;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

class ApplicationWorkspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ApplicationWorkspace() override = default;

    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    virtual bool isTerminated(const RunningApplication& application) = 0;
    // Asks the desktop to bring the application forward; the desktop may refuse.
    virtual void activate(const RunningApplication& application) = 0;
    virtual std::int32_t currentProcessIdentifier() const = 0;

signals:
    // Another application became frontmost.
    void applicationActivated(const tavrinox::RunningApplication& application);
};

} // namespace tavrinox
