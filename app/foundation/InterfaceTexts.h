#pragma once

// The program's interface texts as a view reads them: the current table and the notice of its
// replacement (a new language).

#include <functional>

#include "app/foundation/ChangeNotice.h"
#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

struct InterfaceTexts {
    std::function<const AppStrings&()> current;
    ChangeNotice changed;
};

} // namespace tavrinox
