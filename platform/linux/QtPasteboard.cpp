#include "platform/linux/QtPasteboard.h"

#include <QGuiApplication>
#include <QMimeData>

namespace tavrinox {

namespace {

// Offers every representation of the item; the bytes of each are made on the first request.
class LazyMimeData final : public QMimeData {
public:
    explicit LazyMimeData(QMap<QString, std::shared_ptr<PasteboardData>> item) : item_(std::move(item)) {}

    QStringList formats() const override
    {
        QStringList types = QMimeData::formats();
        for (auto it = item_.cbegin(); it != item_.cend(); ++it) {
            if (!types.contains(it.key())) {
                types.append(it.key());
            }
        }
        return types;
    }

    bool hasFormat(const QString& type) const override { return item_.contains(type) || QMimeData::hasFormat(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override
    {
        if (const auto it = item_.constFind(type); it != item_.cend()) {
            return (*it)->bytes();
        }
        return QMimeData::retrieveData(type, preferred);
    }

private:
    QMap<QString, std::shared_ptr<PasteboardData>> item_;
};

std::shared_ptr<PasteboardData> madeData(const QByteArray& bytes)
{
    auto data = std::make_shared<PasteboardData>([bytes] { return bytes; });
    data->bytes();
    return data;
}

} // namespace

void QtPasteboard::clearContents()
{
    item_.clear();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear(mode_);
    }
}

bool QtPasteboard::setData(const QByteArray& data, const QString& type)
{
    return setLazyData(madeData(data), type);
}

bool QtPasteboard::setString(const QString& text)
{
    return setData(text.toUtf8(), textType());
}

bool QtPasteboard::setLazyData(std::shared_ptr<PasteboardData> data, const QString& type)
{
    if (type.isEmpty() || !data) {
        return false;
    }
    item_.insert(type, std::move(data));
    return publish(type);
}

bool QtPasteboard::publish(const QString& type)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        item_.remove(type);
        return false;
    }
    // QClipboard replaces the whole item on every call, so each write republishes every
    // representation added since the last clear. Text goes in as text, so that the toolkit
    // offers it under every text target it knows.
    QMap<QString, std::shared_ptr<PasteboardData>> lazy = item_;
    auto textData = lazy.take(textType());
    auto* mime = new LazyMimeData(std::move(lazy));
    if (textData) {
        mime->setText(QString::fromUtf8(textData->bytes()));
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
