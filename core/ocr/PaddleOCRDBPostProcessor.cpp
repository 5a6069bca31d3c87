/*
 * Finds text boxes in a per-pixel probability map. process scans the map row by row, flood-fills
 * each region above the threshold from its first pixel, filters regions by side length and mean
 * score, pads the bounding rectangle and scales it to the original image. The accepted boxes then
 * go through sortInReadingOrder, which insertion-sorts short runs and merges them at doubling
 * widths. Its ordering comes from readsBefore, which works out the edges of both boxes from their
 * points on each call.
 */
#include "core/ocr/PaddleOCRDBPostProcessor.h"

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {

// One fold serves all four edge accessors: pick chooses the coordinate, smallest the direction. It
// starts from the first point rather than from 0, so the result is a coordinate that really
// occurs.
template <typename Pick>
float extreme(const std::vector<PaddleOCRPoint>& points, Pick pick, bool smallest)
{
    if (points.empty()) {
        return 0;
    }
    float result = pick(points.front());
    for (const PaddleOCRPoint& point : points) {
        const float value = pick(point);
        result = smallest ? std::min(result, value) : std::max(result, value);
    }
    return result;
}

float xOf(const PaddleOCRPoint& point) { return point.x; }
float yOf(const PaddleOCRPoint& point) { return point.y; }

// Whether a goes before b: by top edge, unless the tops are within a tolerance of each other
// (same text row), then by left edge.
bool readsBefore(const PaddleOCRDetectionBox& a, const PaddleOCRDetectionBox& b)
{
    const float heightA = std::max(1.0f, a.maxY() - a.minY());
    const float heightB = std::max(1.0f, b.maxY() - b.minY());
    // Half the height of the lower box, but at least 8 pixels. Heights 40 and 30 give 15, so tops
    // at 100 and 112 share a row while tops at 100 and 120 do not. The relation is not transitive:
    // with a tolerance of 8, tops 0 and 7 match and 7 and 14 match, yet 0 and 14 differ.
    const float tolerance = std::max(8.0f, std::min(heightA, heightB) * 0.5f);
    if (std::fabs(a.minY() - b.minY()) > tolerance) {
        return a.minY() < b.minY();
    }
    return a.minX() < b.minX();
}

// Length of the runs that the insertion sort prepares. The merge phase has to start at this same
// width, since it takes each run as already sorted.
constexpr std::size_t kInsertionRun = 16;

} // namespace

float PaddleOCRDetectionBox::minX() const { return extreme(points, xOf, true); }
float PaddleOCRDetectionBox::minY() const { return extreme(points, yOf, true); }
float PaddleOCRDetectionBox::maxX() const { return extreme(points, xOf, false); }
float PaddleOCRDetectionBox::maxY() const { return extreme(points, yOf, false); }

void sortInReadingOrder(std::vector<PaddleOCRDetectionBox>& boxes)
{
    const std::size_t count = boxes.size();
    // Insertion sort of short runs: an element moves left only past elements it reads before.
    for (std::size_t start = 0; start < count; start += kInsertionRun) {
        const std::size_t end = std::min(count, start + kInsertionRun);
        for (std::size_t i = start + 1; i < end; ++i) {
            // Lifting the element out leaves a gap that travels left, so each step costs one move
            // instead of a swap.
            PaddleOCRDetectionBox moving = std::move(boxes[i]);
            std::size_t j = i;
            while (j > start && readsBefore(moving, boxes[j - 1])) {
                boxes[j] = std::move(boxes[j - 1]);
                --j;
            }
            boxes[j] = std::move(moving);
        }
    }
    // Bottom-up merges; the right run's element is taken only when it reads strictly before.
    std::vector<PaddleOCRDetectionBox> buffer(count);
    // boxes and buffer trade places after each pass, so a pass must fill all count slots,
    // including those of a last run without a partner. With 40 boxes the widths 16 and 32 take two
    // passes; 16 boxes or fewer take none.
    for (std::size_t width = kInsertionRun; width < count; width *= 2) {
        for (std::size_t left = 0; left < count; left += 2 * width) {
            const std::size_t middle = std::min(count, left + width);
            const std::size_t right = std::min(count, left + 2 * width);
            std::size_t i = left;
            std::size_t j = middle;
            std::size_t out = left;
            while (i < middle && j < right) {
                buffer[out++] = readsBefore(boxes[j], boxes[i]) ? std::move(boxes[j++]) : std::move(boxes[i++]);
            }
            while (i < middle) {
                buffer[out++] = std::move(boxes[i++]);
            }
            while (j < right) {
                buffer[out++] = std::move(boxes[j++]);
            }
        }
        boxes.swap(buffer);
    }
}

PaddleOCRDBPostProcessor::PaddleOCRDBPostProcessor(float threshold, float boxThreshold, std::int64_t maxCandidates,
                                                   float unclipRatio, std::int64_t minimumSideLength)
    : threshold(threshold)
    , boxThreshold(boxThreshold)
    , maxCandidates(maxCandidates)
    , unclipRatio(unclipRatio)
    , minimumSideLength(minimumSideLength)
{
}

PaddleOCRDBPostProcessor::PaddleOCRDBPostProcessor(const PaddleOCRDetectionConfig& config)
    : PaddleOCRDBPostProcessor(config.threshold, config.boxThreshold, config.maxCandidates, config.unclipRatio, 3)
{
}

std::vector<PaddleOCRDetectionBox> PaddleOCRDBPostProcessor::process(const std::vector<float>& probabilityMap,
                                                                     std::int64_t mapWidth, std::int64_t mapHeight,
                                                                     std::int64_t originalWidth,
                                                                     std::int64_t originalHeight) const
{
    // The last test divides instead of multiplying, so the product computed below cannot overflow;
    // it depends on mapHeight > 0 having been tested before it. A map of 100 values with height 10
    // admits widths up to 10. Surplus values at the end of a longer map are ignored.
    if (mapWidth <= 0 || mapHeight <= 0 || originalWidth <= 0 || originalHeight <= 0
        || mapWidth > std::int64_t(probabilityMap.size()) / mapHeight) {
        return {};
    }
    const std::int64_t pixelCount = mapWidth * mapHeight;
    const float* map = probabilityMap.data();
    std::vector<unsigned char> visited(std::size_t(pixelCount), 0);
    std::vector<PaddleOCRDetectionBox> boxes;
    // The reservation is clamped to 0...64 so that a negative or huge maxCandidates does not
    // become a huge allocation. The vector can still grow beyond it.
    boxes.reserve(std::size_t(std::min<std::int64_t>(std::max<std::int64_t>(maxCandidates, 0), 64)));
    const float sx = float(originalWidth) / float(mapWidth);
    const float sy = float(originalHeight) / float(mapHeight);
    std::vector<std::int64_t> stack;

    for (std::int64_t seed = 0; seed < pixelCount; ++seed) {
        // The negated comparison makes a NaN count as background, in agreement with the test in
        // visit.
        if (visited[std::size_t(seed)] || !(map[seed] > threshold)) {
            continue;
        }
        // 4-connected flood fill; the score is summed in pop order.
        std::int64_t count = 0;
        float sum = 0;
        std::int64_t minX = mapWidth, minY = mapHeight, maxX = -1, maxY = -1;
        visited[std::size_t(seed)] = 1;
        stack.push_back(seed);
        // Pixels are marked when pushed, not when popped. Otherwise a pixel with several
        // neighbours in the region could enter the stack more than once and be counted repeatedly
        // in sum and count.
        const auto visit = [&](std::int64_t index) {
            if (!visited[std::size_t(index)] && map[index] > threshold) {
                visited[std::size_t(index)] = 1;
                stack.push_back(index);
            }
        };
        while (!stack.empty()) {
            const std::int64_t index = stack.back();
            stack.pop_back();
            const std::int64_t x = index % mapWidth;
            const std::int64_t y = index / mapWidth;
            ++count;
            sum += map[index];
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            // The column tests keep index - 1 and index + 1 from wrapping into an adjacent row;
            // the row tests keep the index inside the map.
            if (x > 0) {
                visit(index - 1);
            }
            if (x + 1 < mapWidth) {
                visit(index + 1);
            }
            if (y > 0) {
                visit(index - mapWidth);
            }
            if (y + 1 < mapHeight) {
                visit(index + mapWidth);
            }
        }

        // Both ends are inclusive: columns 4 to 6 are 3 wide.
        const std::int64_t width = maxX - minX + 1;
        const std::int64_t height = maxY - minY + 1;
        // A rejected region stays marked as visited, so its remaining pixels do not start another
        // fill.
        if (std::min(width, height) < minimumSideLength) {
            continue;
        }
        const float score = sum / float(count);
        if (score < boxThreshold) {
            continue;
        }
        // Padding for each side in map pixels, at least 1. A 40 x 20 region with unclipRatio 1.5
        // gets 0.5 * 20 * 0.5 = 5; a ratio of 1 or less gets 1.
        const float grow
            = std::max(1.0f, std::max(0.0f, unclipRatio - 1.0f) * float(std::min(width, height)) * 0.5f);
        float left = float(minX) - grow;
        float top = float(minY) - grow;
        if (!(left > 0)) {
            left = 0;
        }
        if (!(top > 0)) {
            top = 0;
        }
        // The far edges stop at the last pixel index, not at the map size. With a map 100 wide and
        // an original 1000 wide, right * sx is at most 990.
        const float right = std::min(float(mapWidth - 1), float(maxX) + grow);
        const float bottom = std::min(float(mapHeight - 1), float(maxY) + grow);
        boxes.push_back({{{left * sx, top * sy}, {right * sx, top * sy}, {right * sx, bottom * sy},
                          {left * sx, bottom * sy}},
                         score});
        // Regions turn up in scan order, so the limit keeps those whose first pixel comes
        // earliest, not those with the best scores.
        if (std::int64_t(boxes.size()) >= maxCandidates) {
            break;
        }
    }
    sortInReadingOrder(boxes);
    return boxes;
}

} // namespace tavrinox
