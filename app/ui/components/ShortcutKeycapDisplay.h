#pragma once

// A global shortcut as a row of key caps: its modifiers, then its key; or one placeholder cap
// while recording or when no shortcut is set. The caps are `Shortcut::displayKeys()`, the same
// names every shortcut text shows.

#include <QStringList>
#include <QWidget>

#include <optional>

#include "core/shortcuts/Shortcut.h"

class QHBoxLayout;

namespace tavrinox {

class KeycapPill;

class ShortcutKeycapDisplay : public QWidget {
public:
    static constexpr int kSpacing = 8;

    ShortcutKeycapDisplay(std::optional<Shortcut> shortcut, const QString& recordingTitle, const QString& emptyTitle,
                          bool isRecording, QWidget* parent = nullptr);

    // Recording wins, then the shortcut's caps, then the empty title.
    static QStringList keycapTitles(const std::optional<Shortcut>& shortcut, const QString& recordingTitle,
                                    const QString& emptyTitle, bool isRecording);

    // The titles change at once; with `deferCaps` the caps follow at the next turn of the event
    // loop (a recorder may report its end while the window around it is being torn down).
    void setContent(std::optional<Shortcut> shortcut, const QString& recordingTitle, const QString& emptyTitle,
                    bool isRecording, bool deferCaps = true);
    QStringList titles() const { return titles_; }
    QList<KeycapPill*> keycaps() const;

    // The edge of a wider display the caps keep to: the trailing one (by the recorder) unless
    // the caps sit under texts, where they line up with the texts' leading edge.
    void setCapsAlignment(Qt::AlignmentFlag edge);
    Qt::AlignmentFlag capsAlignment() const { return capsAlignment_; }

private:
    void syncCaps();

    QHBoxLayout* row_;
    QStringList titles_;
    Qt::AlignmentFlag capsAlignment_ = Qt::AlignTrailing;
    bool syncScheduled_ = false;
};

} // namespace tavrinox
