#pragma once

// Controls laid out left to right at their preferred sizes, continuing on a new line when the
// next one would not fit, so a row of buttons never cuts a label in a narrow column or a long
// language.

#include <QList>
#include <QWidget>

namespace tavrinox {

class WrappingRow : public QWidget {
public:
    WrappingRow(int horizontalSpacing, int verticalSpacing, QWidget* parent = nullptr);

    void addItem(QWidget* item);
    const QList<QWidget*>& items() const { return items_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the items for `width` (when `apply`) and returns the height they take.
    int arrange(int width, bool apply) const;

    int horizontalSpacing_;
    int verticalSpacing_;
    QList<QWidget*> items_;
};

} // namespace tavrinox
