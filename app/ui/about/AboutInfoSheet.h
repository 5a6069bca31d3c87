#pragma once

// The built-in help shown over the main window: a topic's title and subtitle with a close
// button, its rows in a scrolling card, and for the support topic a bar with a button that
// copies the debug report. A frameless sheet, modal to the window it belongs to. Texts follow
// the language given; the sheet keeps no other state.

#include <QDialog>

#include <functional>

#include "app/foundation/localization/AppStrings.h"
#include "app/ui/about/AboutInfoTopic.h"

class QAbstractButton;
class QVBoxLayout;

namespace tavrinox {

class AboutInfoSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 620;
    static constexpr int kHeight = 560;

    AboutInfoSheet(AboutInfoTopic topic, const AppStrings& strings, QWidget* parent = nullptr);

    AboutInfoTopic topic() const { return topic_; }
    // Draws the sheet again in the language of `strings`.
    void setStrings(const AppStrings& strings);

    QAbstractButton* closeButton() const { return closeButton_; }
    // Null unless the topic is support.
    QAbstractButton* copyButton() const { return copyButton_; }
    // The rows as shown, in order.
    QList<QWidget*> entryRows() const { return entryRows_; }
    int dividerCount() const { return dividerCount_; }

signals:
    // The support topic's copy button.
    void debugReportCopyRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();

    AboutInfoTopic topic_;
    AppStrings strings_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    QAbstractButton* closeButton_ = nullptr;
    QAbstractButton* copyButton_ = nullptr;
    QList<QWidget*> entryRows_;
    int dividerCount_ = 0;
};

} // namespace tavrinox
