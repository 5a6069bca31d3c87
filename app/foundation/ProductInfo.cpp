#include "app/foundation/ProductInfo.h"

namespace tavrinox {

QString ProductInfo::version() { return QStringLiteral("0.1.0"); }

} // namespace tavrinox
