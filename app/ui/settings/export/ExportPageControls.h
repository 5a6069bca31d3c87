#pragma once

// The small controls of the Export page: the quality slider (doubles, snapping, one callback at
// the start and one at the end of each press), the switch row of an after-capture action, the
// button that appends a file-name token, and the save-location tile.

#include <QAbstractButton>
#include <QSlider>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/foundation/design/TavrinoxButton.h"
#include "app/ui/components/Binding.h"

namespace tavrinox {

class MotionValue;
class TavrinoxSwitch;
class TokenLabel;

// A slider over doubles. Every move is clamped and snapped (ExportSettingsValues::snapSliderValue)
// and written to the binding; a pointer press is bracketed by editingChanged(true) and (false).
class WindowSafeSlider : public QSlider {
    Q_OBJECT
public:
    static constexpr int kResolution = 10000;

    WindowSafeSlider(Binding<double> value, double lower, double upper, double step, QWidget* parent = nullptr);

    // Re-reads the binding: the knob moves only when it is more than half a step away.
    void syncFromBinding();
    double knobValue() const;
    bool isPressActive() const { return pressActive_; }

signals:
    void editingChanged(bool editing);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int position(double value) const;
    void moved(int position);

    Binding<double> value_;
    double lower_;
    double upper_;
    double step_;
    bool pressActive_ = false;
    bool settingKnob_ = false;
};

class ExportCompletionToggle : public QWidget {
public:
    ExportCompletionToggle(const QString& title, const QString& systemImage, Binding<bool> isOn,
                           QWidget* parent = nullptr);
    TavrinoxSwitch* toggle() const { return switch_; }
    TokenLabel* titleLabel() const { return title_; }

private:
    TokenLabel* title_;
    TavrinoxSwitch* switch_;
};

// A secondary button whose label is a title and, in the caption's monospaced face, its token.
class TemplateTokenButton : public TavrinoxButton {
public:
    TemplateTokenButton(const QString& title, const QString& token, const QString& help, QWidget* parent = nullptr);
    const QString& token() const { return token_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString token_;
};

class ExportInlineSelectionOption : public QAbstractButton {
public:
    static constexpr int kMinimumHeight = 88;

    ExportInlineSelectionOption(const QString& title, const std::optional<QString>& detail, const QString& systemImage,
                                bool isSelected, QWidget* parent = nullptr);

    bool isSelected() const { return isSelected_; }
    bool isHovered() const { return isHovered_; }
    const std::optional<QString>& detail() const { return detail_; }
    // The look the tile shows now (selection wins over hover).
    QColor currentBackground() const;
    QColor currentBorderColor() const;
    qreal currentBorderWidth() const;
    QColor currentSymbolColor() const;
    // Title and detail lines as drawn at the current width (two at most each).
    QStringList titleLines() const;
    QStringList detailLines() const;
    // Whether a line had to be cut at the current width.
    bool isTextCut() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    qreal textWidth() const;

    std::optional<QString> detail_;
    QString systemImage_;
    bool isSelected_;
    bool isHovered_ = false;
};

} // namespace tavrinox
