#pragma once

#include "app/foundation/localization/AppStrings.h"

#include <exception>

namespace tavrinox {

// The modal warning after a failed output of an annotated capture, with the error's description;
// true when the user chose to return to the annotations. GUI thread.
bool presentAnnotationOutputFailureAlert(const std::exception_ptr& error, const AppStrings& strings);

} // namespace tavrinox
