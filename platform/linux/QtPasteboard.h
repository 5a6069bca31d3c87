#pragma once

#include "platform/Pasteboard.h"

#include <QClipboard>
#include <QMap>

namespace tavrinox {

// The X11 CLIPBOARD selection through QClipboard. The data lives in this process and is served
// to other clients while the event loop runs; QClipboard owns the QMimeData it is given.
class QtPasteboard final : public Pasteboard {
public:
    explicit QtPasteboard(QClipboard::Mode mode = QClipboard::Clipboard) : mode_(mode) {}

    void clearContents() override;
    bool setData(const QByteArray& data, const QString& type) override;
    bool setString(const QString& text) override;

private:
    bool publish(const QString& type);

    QClipboard::Mode mode_;
    QMap<QString, QByteArray> item_;
};

} // namespace tavrinox
