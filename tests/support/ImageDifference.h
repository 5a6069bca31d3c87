#pragma once

#include <QImage>

#include <string>

namespace tavrinox::test {

// How two images of one size differ: empty when every pixel is equal, else how many pixels
// differ and where the first one is, for a test's failure message.
inline std::string imageDifference(const QImage& got, const QImage& expected)
{
    if (got.size() != expected.size()) {
        return "sizes differ";
    }
    int differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            if (got.pixel(x, y) != expected.pixel(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    return differing == 0 ? std::string()
                          : std::to_string(differing) + " pixels differ, first at " + std::to_string(firstX) + "," +
                                std::to_string(firstY);
}

} // namespace tavrinox::test
