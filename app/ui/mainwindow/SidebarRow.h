#pragma once

// One row of the main window's sidebar: the section's symbol and title in a rounded, fully
// clickable shape. The title keeps its size next to its neighbours: one too long for its line
// goes on to a second, broken between words. The selected row is filled and outlined in the
// accent border; the change of look follows the standard motion.

#include <QAbstractButton>

#include "core/navigation/AppNavigation.h"

namespace tavrinox {

class MotionValue;

class SidebarRow : public QAbstractButton {
public:
    static constexpr int kHeight = 34;

    SidebarRow(AppNavigationSection section, const QString& title, QWidget* parent = nullptr);

    AppNavigationSection section() const { return section_; }
    bool isSelectedRow() const { return isChecked(); }
    void setSelectedRow(bool selected);
    // 0 (plain) to 1 (selected look), while the change animates.
    qreal selectionProgress() const;

    // The title's lines as the row draws them at its width, in the title font: one when it fits,
    // else two broken between words (between phrases in CJK text), the second cut short only when
    // two cannot hold it.
    QStringList titleLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click reports the row; it never unchecks the selected row.
    void nextCheckState() override {}

private:
    AppNavigationSection section_;
    MotionValue* selection_;
};

} // namespace tavrinox
