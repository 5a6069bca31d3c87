#pragma once

// Removes what could identify the user's files or windows from logged text: free-text values are
// replaced whole, file-system paths keep only their last component, tabs and line breaks become
// spaces, and long values are cut. Pure functions, callable from any thread; none fails.

#include <QString>

namespace tavrinox {

class LogMetadataSanitizer {
public:
    LogMetadataSanitizer() = delete;

    // The maximum the application uses for logged values.
    static constexpr int kLogValueMaxLength = 500;

    // Lengths count user-perceived characters (grapheme clusters). A negative maximum is a
    // caller error and is treated as 0.
    static QString sanitize(const QString& value, int maxLength);
    static QString sanitize(const QString& value, const QString& forKey, int maxLength);
    static QString sanitizeErrorDescription(const QString& description, int maxLength);

    static bool isSensitiveFreeTextKey(const QString& key);
    static bool isSensitivePathKey(const QString& key);

    // The text, flattened, with every path under a private prefix reduced to its last component.
    static QString redactEmbeddedPaths(const QString& text);
    // One path that starts with "/" or "~" reduced to "<redacted-path>/" and its last component.
    static QString redactPath(const QString& path);

    // Tabs, line feeds and carriage returns become one space each; everything else stays.
    static QString flatten(const QString& text);
    // The first maxLength characters followed by "..." when the text is longer.
    static QString truncate(const QString& text, int maxLength);
};

} // namespace tavrinox
