/*
 * Keeps one current colour and turns three kinds of input into signals. select and pick drop a
 * waiting preview and commit within the call, while preview stores its colour and restarts the
 * timer, which ends in commitPendingSample. All these paths set the colour first, so sampleChanged
 * comes before the commit signals.
 */
#include "app/annotation/AnnotationColorSelection.h"

#include "core/color/RecentColorSamples.h"
#include "core/color/ColorSampleConversion.h"

namespace tavrinox {

AnnotationColorSelection::AnnotationColorSelection(std::optional<ColorSample> initial,
                                                   const QList<ColorSample>& recent,
                                                   std::unique_ptr<AnnotationDelayTimer> timer, QObject* parent)
    : QObject(parent),
      sample_(initial.value_or(defaultAnnotationColorSample())),
      recentSamples_(normalizedRecentColorSamples(recent)),
      timer_(timer ? std::move(timer) : std::make_unique<QtAnnotationDelayTimer>())
{
}

// The timer is dropped with the object, so a waiting commit never runs on a dead selection.
AnnotationColorSelection::~AnnotationColorSelection() = default;

void AnnotationColorSelection::select(const ColorSample& sample)
{
    // A preview still waiting would otherwise fire later and replace the colour chosen here.
    cancelPendingCommit();
    setSample(sample);
    emit committed(sample);
    raiseCommitRequest();
}

void AnnotationColorSelection::preview(const ColorSample& sample)
{
    setSample(sample);
    pendingSample_ = sample;
    // Restarting replaces the waiting call: previews at 0, 100 and 200 ms give one commit, at
    // about 360 ms, with the last colour.
    timer_->start(commitDelay, [this] { commitPendingSample(); });
}

void AnnotationColorSelection::pick(const ColorSample& sample)
{
    cancelPendingCommit();
    setSample(sample);
    recentSamples_ = insertingRecentColorSample(sample, recentSamples_);
    emit recentSamplesChanged();
    emit picked(sample);
    raiseCommitRequest();
}

void AnnotationColorSelection::commitPendingSample()
{
    if (!pendingSample_) {
        return;
    }
    timer_->cancel();
    // Emptied before the signals go out, so a slot that calls back in here finds nothing to commit
    // twice.
    const ColorSample sample = *std::exchange(pendingSample_, std::nullopt);
    setSample(sample);
    emit committed(sample);
    raiseCommitRequest();
}

void AnnotationColorSelection::cancelPendingCommit()
{
    timer_->cancel();
    pendingSample_.reset();
}

void AnnotationColorSelection::setSampleWithoutCommit(const ColorSample& sample) { setSample(sample); }

void AnnotationColorSelection::setSample(const ColorSample& sample)
{
    // An equal colour emits no sampleChanged, but a commit by the caller still goes ahead.
    if (sample_ == sample) {
        return;
    }
    sample_ = sample;
    emit sampleChanged(sample_);
}

void AnnotationColorSelection::raiseCommitRequest()
{
    ++commitRequest_;
    emit commitRequested(commitRequest_);
}

} // namespace tavrinox
