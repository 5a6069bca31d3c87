/*
 * Turns a shortcut, a recording flag and two placeholder texts into a row of cap widgets.
 * setContent stores the titles at once and lets syncCaps bring the widgets in line, either
 * directly or from a single queued timer. syncCaps reads titles_ when it runs, so several deferred
 * changes end in one update to the newest titles.
 */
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
    // The caps go between two stretches; the one before them pushes them to the trailing edge.
    row_->addStretch(1);
    row_->addStretch(0);
    // Not deferred, so the caps exist when the constructor returns.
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
    // keycaps() returns a separate list, so deleting the children does not disturb the loop.
    for (KeycapPill* cap : keycaps()) {
        delete cap;
    }
    for (const QString& title : titles_) {
        auto* cap = new KeycapPill(title);
        cap->setObjectName(title);
        // The last index belongs to the closing stretch. With only the two stretches the first cap
        // goes in at 1 and the next at 2, which keeps title order; the insertion also makes the
        // cap a child that keycaps() finds.
        row_->insertWidget(row_->count() - 1, cap, 0, Qt::AlignVCenter);
    }
}

void ShortcutKeycapDisplay::setCapsAlignment(Qt::AlignmentFlag edge)
{
    if (edge == capsAlignment_) {
        return;
    }
    capsAlignment_ = edge;
    // The stretch works on the side opposite the chosen edge; a value other than trailing or right
    // counts as leading.
    const bool trailing = edge == Qt::AlignTrailing || edge == Qt::AlignRight;
    row_->setStretch(0, trailing ? 1 : 0);
    row_->setStretch(row_->count() - 1, trailing ? 0 : 1);
}

QList<KeycapPill*> ShortcutKeycapDisplay::keycaps() const
{
    return findChildren<KeycapPill*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace tavrinox
