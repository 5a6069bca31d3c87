#pragma once

#include <QObject>

#include <memory>
#include <optional>

#include "app/annotation/AnnotationDelayTimer.h"
#include "core/color/ColorModel.h"

namespace tavrinox {

// The editor's current annotation colour and its recent colours. Swatches commit at once,
// previews from the custom colour control commit after 160 ms without change, picks from the
// screen commit and join the recent list. Main thread only.
class AnnotationColorSelection : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds commitDelay{160};

    AnnotationColorSelection(std::optional<ColorSample> initial, const QList<ColorSample>& recent,
                             std::unique_ptr<AnnotationDelayTimer> timer = nullptr, QObject* parent = nullptr);
    ~AnnotationColorSelection() override;

    const ColorSample& sample() const { return sample_; }
    const QList<ColorSample>& recentSamples() const { return recentSamples_; }
    int commitRequest() const { return commitRequest_; }
    const std::optional<ColorSample>& pendingSample() const { return pendingSample_; }

    void select(const ColorSample& sample);
    void preview(const ColorSample& sample);
    void pick(const ColorSample& sample);
    void commitPendingSample();
    void cancelPendingCommit();
    // The editor's own write when it loads a selected annotation's colour: no commit, no report.
    void setSampleWithoutCommit(const ColorSample& sample);

signals:
    void sampleChanged(const tavrinox::ColorSample& sample);
    void commitRequested(int commitRequest);
    void recentSamplesChanged();
    // A colour the user settled on: a swatch, a preview after its delay, a pick.
    void committed(const tavrinox::ColorSample& sample);
    // A colour picked from the screen (it also joins the recent colours).
    void picked(const tavrinox::ColorSample& sample);

private:
    void setSample(const ColorSample& sample);
    void raiseCommitRequest();

    ColorSample sample_;
    QList<ColorSample> recentSamples_;
    int commitRequest_ = 0;
    std::optional<ColorSample> pendingSample_;
    std::unique_ptr<AnnotationDelayTimer> timer_;
};

} // namespace tavrinox
