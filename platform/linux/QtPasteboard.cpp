#include "platform/linux/QtPasteboard.h"

#include <QGuiApplication>
#include <QMimeData>

namespace tavrinox {

void QtPasteboard::clearContents()
{
    item_.clear();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear(mode_);
    }
}

bool QtPasteboard::setData(const QByteArray& data, const QString& type)
{
    if (type.isEmpty()) {
        return false;
    }
    item_.insert(type, data);
    return publish(type);
}

bool QtPasteboard::setString(const QString& text)
{
    return setData(text.toUtf8(), textType());
}

bool QtPasteboard::publish(const QString& type)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        item_.remove(type);
        return false;
    }
    // QClipboard replaces the whole item on every call, so each write republishes every
    // representation added since the last clear.
    auto* mime = new QMimeData;
    for (auto it = item_.cbegin(); it != item_.cend(); ++it) {
        if (it.key() == textType()) {
            mime->setText(QString::fromUtf8(it.value()));
        } else {
            mime->setData(it.key(), it.value());
        }
    }
    clipboard->setMimeData(mime, mode_);
    const QMimeData* current = clipboard->mimeData(mode_);
    const bool taken = current && current->hasFormat(type);
    if (!taken) {
        item_.remove(type);
    }
    return taken;
}

} // namespace tavrinox
