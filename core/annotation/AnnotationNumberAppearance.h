#pragma once

#include "core/style/RGBAColor.h"

namespace tavrinox {

struct AnnotationNumberAppearance {
    // White or black, whichever contrasts more with the disc colour (its alpha ignored);
    // equal contrast gives black.
    static RGBAColor foreground(const RGBAColor& disc);
};

} // namespace tavrinox
