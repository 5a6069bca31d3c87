#pragma once

#include "platform/DesktopAppearance.h"

namespace tavrinox {

// A desktop whose preference the test sets; a change is announced like the portal's.
class FakeDesktopAppearance final : public DesktopAppearance {
public:
    DesktopColorSchemePreference colorSchemePreference() const override { return preference_; }

    void announce(DesktopColorSchemePreference preference)
    {
        preference_ = preference;
        emit colorSchemePreferenceChanged();
    }

private:
    DesktopColorSchemePreference preference_ = DesktopColorSchemePreference::none;
};

} // namespace tavrinox
