#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tavrinox {

// A tensor shape as error descriptions write it: "[3, 48]".
inline QString paddleOCRShapeText(const std::vector<std::int64_t>& shape)
{
    QStringList parts;
    for (const std::int64_t dimension : shape) {
        parts.append(QString::number(dimension));
    }
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

} // namespace tavrinox
