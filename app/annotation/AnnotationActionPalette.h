#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "app/annotation/AnnotationEditorModel.h"
#include "app/foundation/design/TavrinoxColor.h"

namespace tavrinox {

// One button of the action palette: its symbol and title, or the symbol alone where the title
// does not fit. Drawn as a strip button: a pressed fill, faded while disabled.
class AnnotationActionButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Form { bar, sidebarRow };

    AnnotationActionButton(Form form, QString symbol, std::optional<DynamicColor> tint, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    const QString& symbol() const { return symbol_; }
    // Whether the title shows beside the symbol at the current width.
    bool showsTitle() const;
    // The width the symbol and title need side by side.
    qreal idealTitledWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Form form_;
    QString symbol_;
    std::optional<DynamicColor> tint_;
};

// Save, Pin, OCR, Copy and Cancel of the annotation editor, as the bar beside the selection or
// as the row at the bottom of the full-display sidebar. Save, Pin and Copy finish the editor with
// an output (committing an open text entry first), Cancel ends it without one, OCR reads the
// selection's text and leaves the editor open. Ctrl+Return anywhere in the window presses Copy.
class AnnotationActionPalette : public QWidget {
    Q_OBJECT
public:
    using Form = AnnotationActionButton::Form;
    enum class Action { save, pin, textRecognition, copy, cancel };

    AnnotationActionPalette(AnnotationEditorModel& model, Form form, QWidget* parent = nullptr);
    ~AnnotationActionPalette() override;

    Form form() const { return form_; }
    AnnotationActionButton* button(Action action) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void perform(Action action);
    void updateTextRecognitionButton();
    void layOutButtons();
    QPainterPath outline() const;

    AnnotationEditorModel& model_;
    Form form_;
    AnnotationActionButton* buttons_[5] = {};
    QList<qreal> separators_;  // x of each separator's centre
    QPointer<QWidget> watchedWindow_;
};

} // namespace tavrinox
