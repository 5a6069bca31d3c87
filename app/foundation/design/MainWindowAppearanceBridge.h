#pragma once

// Carries the appearance setting into the windows. The appearance lives in the application's
// palette (ApplicationAppearance), which every window follows. Only a window told to look
// otherwise than the application carries its choice as a window property (read by every colour
// role drawn in it) and a matching palette, so stock widgets follow too; the same setting as the
// application's, or "system", clears both.

#include <QWidget>

#include "app/foundation/AppAppearance.h"
#include "app/foundation/design/ColorScheme.h"

namespace tavrinox {

class UserDefaults;

// "general.appearance.v1"; absent, not text or unknown reads as system.
AppAppearance loadAppAppearance(const UserDefaults& defaults);

// The palette a window forced to light or dark draws stock widgets with.
QPalette designedPalette(ColorScheme scheme);

class MainWindowAppearanceBridge {
public:
    // An invisible, zero-size widget to place in a window's content; it applies its appearance
    // to the window it is in whenever it moves into one.
    class AppearanceHostView : public QWidget {
    public:
        explicit AppearanceHostView(AppAppearance appearance, QWidget* parent = nullptr);

        AppAppearance appearancePreference() const { return appearancePreference_; }
        // Stores the setting and applies it to the current window.
        void setAppearancePreference(AppAppearance appearance);

    protected:
        bool event(QEvent* event) override;

    private:
        AppAppearance appearancePreference_;
    };

    // Nothing when `window` is null or already shows `appearance`; otherwise sets it and redraws
    // and re-lays out the window's content. Widgets between `window` and its window lose an
    // appearance they took while they were windows themselves.
    static void apply(AppAppearance appearance, QWidget* window);
    // The application (ApplicationAppearance), then every top-level window of it, panels and
    // overlays included.
    static void applyToAllWindows(AppAppearance appearance);
};

} // namespace tavrinox
