#pragma once

// What the session lets this program reach among the resources other desktops guard with a
// privacy permission. Never prompts; a resource the session has no gate or device for answers
// `unknown`. May be called from any thread.

namespace tavrinox {

enum class PrivacyAccessAnswer { granted, notGranted, unknown };

enum class PrivacyResource {
    screen,       // reading the screen's pixels
    windowList,   // reading and following other programs' windows
    microphone,   // audio capture devices
    camera,       // video capture devices
    calendars,    // the desktop's calendar store
    reminders,    // the desktop's task store
    allFiles,     // files outside the user's own (other users' homes, system secrets)
};

class PrivacyAccessProbe {
public:
    virtual ~PrivacyAccessProbe() = default;
    virtual PrivacyAccessAnswer answer(PrivacyResource resource) const = 0;
};

} // namespace tavrinox
