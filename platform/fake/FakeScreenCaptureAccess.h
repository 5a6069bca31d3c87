#pragma once

#include "platform/ScreenCaptureAccess.h"

namespace tavrinox {

// Access in memory: a request grants it when `requestGrants` is on; counts the requests.
class FakeScreenCaptureAccess final : public ScreenCaptureAccess {
public:
    bool granted = true;
    bool requestGrants = false;
    int requests = 0;

    ScreenCaptureAccessState preflight() const override
    {
        return granted ? ScreenCaptureAccessState{true, {}}
                       : ScreenCaptureAccessState{false, QStringLiteral("not granted in this test")};
    }

    bool request() override
    {
        ++requests;
        granted = granted || requestGrants;
        return granted;
    }
};

} // namespace tavrinox
