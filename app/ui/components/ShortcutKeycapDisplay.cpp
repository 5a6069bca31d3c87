#include "app/ui/components/ShortcutKeycapDisplay.h"

#include <QHBoxLayout>
#include <QTimer>

#include "app/ui/components/KeycapPill.h"

namespace tavrinox {

ShortcutKeycapDisplay::ShortcutKeycapDisplay(std::optional<Shortcut> shortcut, const QString& recordingTitle,
                                             const QString& emptyTitle, bool isRecording, QWidget* parent)
    : QWidget(parent), row_(new QHBoxLayout(this))
{
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(kSpacing);
    row_->addStretch(1);  // caps keep to the trailing edge of a wider display
    setContent(std::move(shortcut), recordingTitle, emptyTitle, isRecording, false);
}

QStringList ShortcutKeycapDisplay::keycapTitles(const std::optional<Shortcut>& shortcut, const QString& recordingTitle,
                                                const QString& emptyTitle, bool isRecording)
{
    if (isRecording) {
        return {recordingTitle};
    }
    if (shortcut) {
        return shortcut->displayKeys();
    }
    return {emptyTitle};
}

void ShortcutKeycapDisplay::setContent(std::optional<Shortcut> shortcut, const QString& recordingTitle,
                                       const QString& emptyTitle, bool isRecording, bool deferCaps)
{
    titles_ = keycapTitles(shortcut, recordingTitle, emptyTitle, isRecording);
    if (!deferCaps) {
        syncCaps();
        return;
    }
    if (!syncScheduled_) {
        syncScheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            syncScheduled_ = false;
            syncCaps();
        });
    }
}

void ShortcutKeycapDisplay::syncCaps()
{
    QStringList shown;
    for (const KeycapPill* cap : keycaps()) {
        shown << cap->title();
    }
    if (shown == titles_) {
        return;
    }
    for (KeycapPill* cap : keycaps()) {
        delete cap;
    }
    for (const QString& title : titles_) {
        auto* cap = new KeycapPill(title);
        cap->setObjectName(title);
        row_->addWidget(cap, 0, Qt::AlignVCenter);
    }
}

QList<KeycapPill*> ShortcutKeycapDisplay::keycaps() const
{
    return findChildren<KeycapPill*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace tavrinox
