/*
 * Answers typesLatinZ with whatever latinZ holds, an empty optional included; it starts as true.
 */
#pragma once

#include "platform/KeyboardLayout.h"

namespace tavrinox {

class FakeKeyboardLayout final : public KeyboardLayout {
public:
    std::optional<bool> latinZ = true;
    std::optional<bool> typesLatinZ() const override { return latinZ; }
};

} // namespace tavrinox
