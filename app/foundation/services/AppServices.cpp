/*
 * Defaults the special members out of line; the set can be moved, not copied.
 */
#include "app/foundation/services/AppServices.h"

namespace tavrinox {

AppServices::AppServices() = default;
AppServices::AppServices(AppServices&&) noexcept = default;
AppServices& AppServices::operator=(AppServices&&) noexcept = default;
AppServices::~AppServices() = default;

} // namespace tavrinox
