#pragma once

// Axis-aligned text boxes from the text detector's probability map.

#include <cstdint>
#include <vector>

#include "core/ocr/PaddleOCRModelConfig.h"

namespace tavrinox {

// Source-image pixels, origin top-left, y downwards.
struct PaddleOCRPoint {
    float x = 0;
    float y = 0;

    friend bool operator==(const PaddleOCRPoint&, const PaddleOCRPoint&) = default;
};

struct PaddleOCRDetectionBox {
    // Boxes made by PaddleOCRDBPostProcessor: top-left, top-right, bottom-right, bottom-left.
    std::vector<PaddleOCRPoint> points;
    // Mean map value over the region's pixels.
    float confidence = 0;

    // Extremes over the points; 0 without points.
    float minX() const;
    float minY() const;
    float maxX() const;
    float maxY() const;

    friend bool operator==(const PaddleOCRDetectionBox&, const PaddleOCRDetectionBox&) = default;
};

struct PaddleOCRDBPostProcessor {
    // A map value must be strictly greater to count as text.
    float threshold = 0;
    // Least mean value of a region that becomes a box.
    float boxThreshold = 0;
    // The scan stops once this many boxes are accepted (the first box always is).
    std::int64_t maxCandidates = 0;
    float unclipRatio = 0;
    // Least width and height of a region, in map pixels.
    std::int64_t minimumSideLength = 0;

    PaddleOCRDBPostProcessor(float threshold, float boxThreshold, std::int64_t maxCandidates, float unclipRatio,
                             std::int64_t minimumSideLength);
    // The detection settings with a minimum side of 3.
    explicit PaddleOCRDBPostProcessor(const PaddleOCRDetectionConfig& config);

    // Boxes of the 4-connected regions above the threshold, grown and scaled to the original
    // size, in reading order. Unusable sizes or a short map give no boxes.
    std::vector<PaddleOCRDetectionBox> process(const std::vector<float>& probabilityMap, std::int64_t mapWidth,
                                               std::int64_t mapHeight, std::int64_t originalWidth,
                                               std::int64_t originalHeight) const;

    friend bool operator==(const PaddleOCRDBPostProcessor&, const PaddleOCRDBPostProcessor&) = default;
};

// Sorts top to bottom, boxes whose tops lie within a tolerance of each other left to right.
// That rule is not a strict weak ordering, so this is a hand-written stable merge sort that
// stays well defined for any arrangement; equal keys keep their order.
void sortInReadingOrder(std::vector<PaddleOCRDetectionBox>& boxes);

} // namespace tavrinox
