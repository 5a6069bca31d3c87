#pragma once

#include "platform/Pasteboard.h"

#include <QClipboard>
#include <QMap>

#include <memory>

namespace tavrinox {

// The X11 CLIPBOARD selection through QClipboard. The data lives in this process and is served
// to other clients while the event loop runs; QClipboard owns the QMimeData it is given. A lazy
// representation is announced at once and made when the first client asks for it, on the GUI
// thread (a copy of a 4K capture is ready to paste without waiting for every format).
class QtPasteboard final : public Pasteboard {
public:
    explicit QtPasteboard(QClipboard::Mode mode = QClipboard::Clipboard) : mode_(mode) {}

    void clearContents() override;
    bool setData(const QByteArray& data, const QString& type) override;
    bool setString(const QString& text) override;
    bool setLazyData(std::shared_ptr<PasteboardData> data, const QString& type) override;

private:
    bool publish(const QString& type);

    QClipboard::Mode mode_;
    QMap<QString, std::shared_ptr<PasteboardData>> item_;
};

} // namespace tavrinox
