#pragma once

// The Capture page: the default capture method, whether the editor opens after a capture, and
// in a collapsible card the image format, the delay, the pointer, the window shadow, the extra
// presentation shadow and the hiding of pinned images. Most controls write a setting that the
// capture reads when it runs; the extra shadow goes through AppState and the pin hiding also
// tells the pinned panels at once.

#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

class DesignedCapturePage : public ObservingPage {
public:
    explicit DesignedCapturePage(AppState& state, QWidget* parent = nullptr);

protected:
    QWidget* build() override;

private:
    QWidget* buildMethodTiles();
    QWidget* buildMoreOptions();
    bool boolSetting(const QString& key, bool fallback) const;
    QString textSetting(const QString& key, const QString& fallback) const;
};

} // namespace tavrinox
