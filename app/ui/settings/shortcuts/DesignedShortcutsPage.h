#pragma once

// The Shortcuts page: one row per capture action with its key caps and recorder, and a header
// that rechecks conflicts. It keeps nothing of its own: rows follow the program's shortcut maps
// and language in place (a row that is recording keeps recording), and every change goes back
// through the program's shortcut actions.

#include <QList>

#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/output/CaptureAction.h"
#include "app/settings/InterfaceTexts.h"
#include "app/ui/components/DesignedPage.h"

class QAbstractButton;

namespace tavrinox {

class DesignedSection;
class ShortcutRecordingKeycaps;
class TextBesideControls;
class TokenLabel;

class ShortcutActionRow : public QWidget {
public:
    // `shortcuts` and `texts` must outlive the row.
    ShortcutActionRow(CaptureAction action, ShortcutBindings& shortcuts, const InterfaceTexts& texts,
                      QWidget* parent = nullptr);

    CaptureAction action() const { return action_; }
    void refresh();

    TokenLabel* titleLabel() const { return title_; }
    TokenLabel* messageLabel() const { return message_; }
    ShortcutRecordingKeycaps* keycaps() const { return keycaps_; }
    // Whether the key caps sit under the texts at the row's width.
    bool keycapsBelowTexts() const;

private:
    CaptureAction action_;
    ShortcutBindings& shortcuts_;
    const InterfaceTexts& texts_;
    TokenLabel* title_;
    TokenLabel* message_;
    ShortcutRecordingKeycaps* keycaps_;
    TextBesideControls* layout_;
};

class DesignedShortcutsPage : public DesignedPage {
public:
    // `shortcuts` and `texts` must outlive the page.
    DesignedShortcutsPage(ShortcutBindings& shortcuts, const InterfaceTexts& texts, QWidget* parent = nullptr);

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
    static Parts makeParts(ShortcutBindings& shortcuts, const InterfaceTexts& texts);
    DesignedShortcutsPage(ShortcutBindings& shortcuts, const InterfaceTexts& texts, Parts parts, QWidget* parent);
    void refresh();

    ShortcutBindings& shortcuts_;
    const InterfaceTexts& texts_;
    DesignedSection* section_ = nullptr;
    TokenLabel* hint_ = nullptr;
    QAbstractButton* recheck_ = nullptr;
    QList<ShortcutActionRow*> rows_;
};

} // namespace tavrinox
