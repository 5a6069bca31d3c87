#pragma once

// A fake capture layer with two displays: A (0,0 100x80 at 2 pixels per point) and B to its
// right (100,0 50x80 at 1). The desktop image is red over A and blue over B.

#include "platform/fake/FakeScreenCaptureProvider.h"

#include <QPainter>

#include <memory>

namespace tavrinox::test {

inline std::shared_ptr<FakeScreenCaptureProvider> makeTwoDisplayFake()
{
    auto fake = std::make_shared<FakeScreenCaptureProvider>();
    fake->content.displays = {CaptureDisplay{1, Rect(0, 0, 100, 80), 2.0}, CaptureDisplay{2, Rect(100, 0, 50, 80), 1.0}};
    fake->content.windows = {
        CaptureWindow{30, Rect(10, 10, 40, 30), "Front", "Editor", 300},
        CaptureWindow{31, Rect(20, 20, 60, 40), "Back", "Viewer", 301},
    };
    fake->desktopFrame = Rect(0, 0, 150, 80);
    fake->desktop = QImage(150, 80, QImage::Format_RGBA8888_Premultiplied);
    QPainter p(&fake->desktop);
    p.fillRect(0, 0, 100, 80, Qt::red);
    p.fillRect(100, 0, 50, 80, Qt::blue);
    return fake;
}

} // namespace tavrinox::test
