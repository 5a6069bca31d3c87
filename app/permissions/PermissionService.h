#pragma once

// Screen-capture permission of the running application. The platform decides what "granted"
// means; implementations answer `preflight` without ever prompting the user.

#include "app/permissions/PermissionSnapshot.h"

#include <QCoro/QCoroTask>

namespace tavrinox {

// Who the running program is, as the snapshot reports it.
struct ApplicationIdentity {
    QString identifier;      // the desktop application id, or "-"
    QString installPath;     // the folder of the executable
    QString executablePath;  // or "-"
    QString operatingSystemVersion;

    static ApplicationIdentity current();
};

class PermissionService {
public:
    virtual ~PermissionService() = default;

    // Whether screen capture is allowed now; never prompts.
    virtual bool preflight() const = 0;
    // Asks for screen capture where the platform can ask (it may prompt); granted afterwards?
    virtual bool requestAccess() = 0;
    // Whether the capture layer lists at least one display; throws the layer's error.
    virtual QCoro::Task<bool> verifyCaptureAccess() = 0;

    // Granted when capture access was just verified, else as `preflight` says; never fails.
    PermissionSnapshot snapshot(bool captureAccessVerified) const;

protected:
    virtual ApplicationIdentity identity() const { return ApplicationIdentity::current(); }
};

} // namespace tavrinox
