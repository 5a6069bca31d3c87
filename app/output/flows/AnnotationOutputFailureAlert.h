#pragma once

#include "app/foundation/localization/AppStrings.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <stop_token>

namespace tavrinox {

// The warning after a failed output of an annotated capture, with the error's description;
// true when the user chose to return to the annotations. It waits for the answer without a
// nested event loop; a stop request closes it as "Cancel". GUI thread.
QCoro::Task<bool> presentAnnotationOutputFailureAlert(std::exception_ptr error, AppStrings strings,
                                                      std::stop_token stopToken = {});

} // namespace tavrinox
