#pragma once

// What the keyboard's active layout types. GUI thread only.

#include <optional>

namespace tavrinox {

class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // Whether some key of the active layout types a Latin "z" (either case); none when the
    // layout cannot be read.
    virtual std::optional<bool> typesLatinZ() const = 0;
};

} // namespace tavrinox
