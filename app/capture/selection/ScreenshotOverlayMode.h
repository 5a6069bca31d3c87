#pragma once

#include <cstdint>

namespace tavrinox {

enum class ScreenshotOverlayMode { region, window };

// What an overlay panel draws. The controller always passes all four.
struct ScreenshotOverlayPresentation {
    using RawValue = std::int64_t;
    static constexpr RawValue backdrop = 1;        // the frozen image
    static constexpr RawValue dimming = 2;         // the veil around the selection
    static constexpr RawValue selectionFrame = 4;  // outline and size label
    static constexpr RawValue instructions = 8;    // the instruction line while nothing is frozen
    static constexpr RawValue all = backdrop | dimming | selectionFrame | instructions;

    RawValue rawValue = all;

    constexpr bool contains(RawValue option) const { return (rawValue & option) == option; }
    friend constexpr bool operator==(ScreenshotOverlayPresentation, ScreenshotOverlayPresentation) = default;
};

} // namespace tavrinox
