#pragma once

// Whether this session lets the application read the screen, and a request for that access.

#include <QString>

namespace tavrinox {

struct ScreenCaptureAccessState {
    bool granted = false;
    QString reason;  // why not, for the log; empty when granted
};

class ScreenCaptureAccess {
public:
    virtual ~ScreenCaptureAccess() = default;
    // Never prompts.
    virtual ScreenCaptureAccessState preflight() const = 0;
    // May prompt where the desktop has a prompt; whether access is granted afterwards.
    virtual bool request() = 0;
};

} // namespace tavrinox
