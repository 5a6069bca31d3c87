#pragma once

// One key legend drawn as a key cap ("Alt", "Esc", "⇧ / ↩"), for key hints on the pages.

#include <QWidget>

namespace tavrinox {

class KeycapPill : public QWidget {
public:
    explicit KeycapPill(const QString& title, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

} // namespace tavrinox
