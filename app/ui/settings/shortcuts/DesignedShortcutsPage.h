#pragma once

// The Shortcuts page: one row per capture action with its key caps and recorder, and a header
// that rechecks conflicts. It keeps nothing of its own: rows follow AppState's shortcut maps and
// language in place (a row that is recording keeps recording), and every change goes back
// through AppState.

#include <QList>

#include "app/ui/components/DesignedPage.h"
#include "app/output/CaptureAction.h"

class QAbstractButton;

namespace tavrinox {

class AppState;
class DesignedSection;
class ShortcutRecordingKeycaps;
class TextBesideControls;
class TokenLabel;

class ShortcutActionRow : public QWidget {
public:
    ShortcutActionRow(CaptureAction action, AppState& state, QWidget* parent = nullptr);

    CaptureAction action() const { return action_; }
    void refresh();

    TokenLabel* titleLabel() const { return title_; }
    TokenLabel* messageLabel() const { return message_; }
    ShortcutRecordingKeycaps* keycaps() const { return keycaps_; }
    // Whether the key caps sit under the texts at the row's width.
    bool keycapsBelowTexts() const;

private:
    CaptureAction action_;
    AppState& state_;
    TokenLabel* title_;
    TokenLabel* message_;
    ShortcutRecordingKeycaps* keycaps_;
    TextBesideControls* layout_;
};

class DesignedShortcutsPage : public DesignedPage {
public:
    explicit DesignedShortcutsPage(AppState& state, QWidget* parent = nullptr);

    const QList<ShortcutActionRow*>& rows() const { return rows_; }
    ShortcutActionRow* row(CaptureAction action) const;
    QAbstractButton* recheckButton() const { return recheck_; }
    TokenLabel* headerHint() const { return hint_; }

private:
    struct Parts {
        DesignedSection* section = nullptr;
        TokenLabel* hint = nullptr;
        QAbstractButton* recheck = nullptr;
        QList<ShortcutActionRow*> rows;
    };
    static Parts makeParts(AppState& state);
    DesignedShortcutsPage(AppState& state, Parts parts, QWidget* parent);
    void refresh();

    AppState& state_;
    DesignedSection* section_ = nullptr;
    TokenLabel* hint_ = nullptr;
    QAbstractButton* recheck_ = nullptr;
    QList<ShortcutActionRow*> rows_;
};

} // namespace tavrinox
