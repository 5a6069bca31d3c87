#pragma once

#include <QWidget>

#include "app/annotation/AnnotationEditorModel.h"

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;

namespace tavrinox {

class Pasteboard;

// The editor's floating text-recognition panel: a progress line while the selection's text is
// recognised, the error when that failed, or the text in an editable area, with Copy text,
// Recognize again and Close. It shows and hides itself with the editor's recognition state;
// the recognition runs through the editor's recognition callback. GUI thread only.
class AnnotationTextRecognitionPanel : public QWidget {
    Q_OBJECT
public:
    enum class State { recognizing, error, text };

    static constexpr QSize panelSize{380, 288};
    static constexpr int bodyHeight = 150;

    // `pasteboard` receives copied text; none disables Copy text.
    AnnotationTextRecognitionPanel(AnnotationEditorModel& model, Pasteboard* pasteboard, QWidget* parent = nullptr);

    // Shows the panel and recognises the editor's selection; nothing while a recognition runs.
    // The action palette's text button calls this.
    void recognize();
    // Hides the panel and drops an error; a running recognition goes on and its text lands here.
    void closePanel();
    // Copies the text (the user's edits included), trimmed; nothing when only white space is left.
    void copyText();

    State state() const;
    // The centre the panel takes beside a selection when the user has not moved it (view points
    // of a container of the given size).
    static QPointF defaultCenter(const Rect& selection, const QSizeF& container);

    QSize sizeHint() const override { return panelSize; }

    QPlainTextEdit* textArea() const { return textArea_; }
    QLabel* errorLabel() const { return errorLabel_; }
    QAbstractButton* copyButton() const { return copyButton_; }
    QAbstractButton* againButton() const { return againButton_; }
    QAbstractButton* closeButton() const { return closeButton_; }

signals:
    // The user closed the panel.
    void closed();
    // The panel appeared or disappeared with the editor's recognition state.
    void shownChanged(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void sync();
    // The symbol takes its colour from the role as resolved now.
    void applyColors();

    AnnotationEditorModel& model_;
    Pasteboard* pasteboard_ = nullptr;
    QLabel* symbol_ = nullptr;
    QLabel* recognizingLabel_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QPlainTextEdit* textArea_ = nullptr;
    QAbstractButton* copyButton_ = nullptr;
    QAbstractButton* againButton_ = nullptr;
    QAbstractButton* closeButton_ = nullptr;
    bool syncing_ = false;
};

// The panel for one editor, hidden until a recognition starts.
AnnotationTextRecognitionPanel* makeAnnotationTextRecognitionPanel(AnnotationEditorModel& model, Pasteboard* pasteboard,
                                                                   QWidget* parent);

} // namespace tavrinox
