#pragma once

#include <QString>

namespace tavrinox {

// Names the program uses for its folders, files and logs.
struct ProductInfo {
    static QString name() { return QStringLiteral("Tavrinox"); }
    static QString version();
};

} // namespace tavrinox
