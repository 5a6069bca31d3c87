#pragma once

// The card of a program that the user drags into the settings program's list: its icon, its
// name and a drag hint. A press followed by a move of more than 4 points starts a copy drag
// that carries the program's desktop entry (text/uri-list, and its path as plain text); the
// owner is told when the drag begins and when it ends, whatever the outcome.

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMimeData;

namespace tavrinox {

// What the drag carries: the entry's URL as text/uri-list and its path as text/plain.
QMimeData* appDragMimeData(const QUrl& url);
// The desktop entry's Name, else its file name without the extension.
QString appDisplayName(const QUrl& url);

class AppDragCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double dragThreshold = 4;
    static constexpr int minimumHeight = 88;

    AppDragCard(const QUrl& url, const std::optional<QString>& localeIdentifier, QWidget* parent = nullptr);

    void update(const QUrl& url, const std::optional<QString>& localeIdentifier);
    const QUrl& url() const { return url_; }
    QString hintText() const;
    QString nameText() const;
    bool hasBegunDragging() const { return hasBegunDragging_; }

    std::function<void(bool dragging)> onDragStateChange;
    // Runs the drag and returns when it ends; the toolkit's drag by default.
    std::function<void(std::unique_ptr<QMimeData>)> dragRunner;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void beginDrag(const QPointF& at);
    void rebuild();
    QPixmap icon(int side) const;

    QUrl url_;
    std::optional<QString> localeIdentifier_;
    std::optional<QPointF> mouseDownPoint_;
    bool hasBegunDragging_ = false;
    QLabel* iconLabel_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* hintSymbol_ = nullptr;
    QLabel* hintLabel_ = nullptr;
};

} // namespace tavrinox
