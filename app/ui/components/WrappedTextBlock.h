#pragma once

// A column of word-wrapped labels that keeps, as its minimum height, the height its texts need
// at its current width, so rows beside fixed-width controls grow instead of cutting lines.

#include <QWidget>

class QVBoxLayout;

namespace tavrinox {

class WrappedTextBlock : public QWidget {
public:
    explicit WrappedTextBlock(int spacing, QWidget* parent = nullptr);

    void addWidget(QWidget* widget, Qt::Alignment alignment = {});
    // The height the block's content needs at `width`.
    int neededHeight(int width) const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* layout_;
};

} // namespace tavrinox
