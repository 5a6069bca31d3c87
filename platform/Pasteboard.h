#pragma once

// The system clipboard as the capture output uses it: cleared, then filled with one item in
// several representations (PNG and TIFF image data, plain text). Call on the GUI thread.

#include "platform/PasteboardData.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace tavrinox {

class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    static QString pngType() { return QStringLiteral("image/png"); }
    static QString tiffType() { return QStringLiteral("image/tiff"); }
    static QString textType() { return QStringLiteral("text/plain"); }

    // Drops every representation, ours or another program's.
    virtual void clearContents() = 0;
    // Adds (or replaces) one representation of the current item; false when the clipboard did
    // not take it.
    virtual bool setData(const QByteArray& data, const QString& type) = 0;
    virtual bool setString(const QString& text) = 0;
    // Adds (or replaces) one representation whose bytes are made only when a program asks for
    // them; false when the clipboard did not take it.
    virtual bool setLazyData(std::shared_ptr<PasteboardData> data, const QString& type) = 0;
};

} // namespace tavrinox
