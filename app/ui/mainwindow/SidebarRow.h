#pragma once

// One row of the main window's sidebar: the section's symbol and title in a rounded, fully
// clickable shape. The selected row is filled and outlined in the accent border; the change of
// look follows the standard motion.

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
