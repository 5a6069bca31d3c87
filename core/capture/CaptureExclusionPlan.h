#pragma once

// The record of which windows a capture leaves out.

#include <QList>

#include <cstdint>

namespace tavrinox {

class CaptureExclusionPlan {
public:
    // Exactly the given overlay windows, in the given order; the capturing application's other
    // windows stay in.
    static CaptureExclusionPlan overlayWindows(QList<std::uint32_t> windowIDs)
    {
        return CaptureExclusionPlan(std::move(windowIDs), false);
    }

    const QList<std::uint32_t>& excludedWindowIDs() const { return excludedWindowIDs_; }
    bool excludesCurrentApplication() const { return excludesCurrentApplication_; }

    friend bool operator==(const CaptureExclusionPlan&, const CaptureExclusionPlan&) = default;

private:
    CaptureExclusionPlan(QList<std::uint32_t> ids, bool excludesCurrentApplication)
        : excludedWindowIDs_(std::move(ids)), excludesCurrentApplication_(excludesCurrentApplication)
    {
    }

    QList<std::uint32_t> excludedWindowIDs_;
    bool excludesCurrentApplication_ = false;
};

} // namespace tavrinox
