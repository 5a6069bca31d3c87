#pragma once

// Privacy resources on a Linux desktop, which has no per-program permission for most of them:
// - screen and window list: the X display is reachable (the screen-capture access probe);
// - microphone and camera: a capture device node (/dev/snd/pcmC*D*c, /dev/video*) is readable
//   and writable; nodes that exist but are closed to us give notGranted, no nodes unknown;
// - calendars and reminders: the desktop's calendar store (Evolution Data Server) is on the
//   session bus (running or activatable); otherwise unknown. Bus calls time out after a second;
// - all files: another user's home folder, /root or /etc/shadow can be read.
// Folders are parameters so tests can point them at fixtures.

#include "platform/PrivacyAccessProbe.h"
#include "platform/ScreenCaptureAccess.h"

#include <QString>

#include <memory>

namespace tavrinox {

class LinuxPrivacyAccessProbe final : public PrivacyAccessProbe {
public:
    struct Folders {
        QString devices = QStringLiteral("/dev");
        QString homes = QStringLiteral("/home");
        QString rootHome = QStringLiteral("/root");
        QString shadowFile = QStringLiteral("/etc/shadow");
        QString ownHome;  // empty: $HOME
    };

    LinuxPrivacyAccessProbe(std::shared_ptr<ScreenCaptureAccess> screen, Folders folders);
    explicit LinuxPrivacyAccessProbe(std::shared_ptr<ScreenCaptureAccess> screen)
        : LinuxPrivacyAccessProbe(std::move(screen), Folders{})
    {
    }

    PrivacyAccessAnswer answer(PrivacyResource resource) const override;

private:
    PrivacyAccessAnswer deviceNodes(const QString& folder, const QStringList& patterns) const;
    PrivacyAccessAnswer calendarStore() const;
    PrivacyAccessAnswer allFiles() const;

    std::shared_ptr<ScreenCaptureAccess> screen_;
    Folders folders_;
};

} // namespace tavrinox
