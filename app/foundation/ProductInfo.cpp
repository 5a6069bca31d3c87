/*
 * Supplies the program's version as a literal compiled into this source.
 */
#include "app/foundation/ProductInfo.h"

namespace tavrinox {

QString ProductInfo::version() { return QStringLiteral("1.0.0"); }

} // namespace tavrinox
