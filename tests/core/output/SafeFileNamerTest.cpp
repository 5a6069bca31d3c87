#include "core/output/SafeFileNamer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(SafeFileNamer, StemTable)
{
    struct Case { const char* raw; const char* fallback; int maxLength; const char* expected; };
    const Case cases[] = {
        {"My Screenshot: 2024/01/02", "preview", 80, "My-Screenshot-2024-01-02"},
        {"***", "", 80, "file"},
        {"", "preview", 80, "preview"},
        {"a--b", "x", 80, "a-b"},
        {"-a-", "x", 80, "a"},
        {"a_-_b", "x", 80, "a_-_b"},
        {"abc___def", "x", 4, "abc"},
        {"abcd", "x", 4, "abcd"},                // at the limit: no trimming
        {"_abc_", "x", 5, "_abc_"},
        {"Écran 東京", "x", 80, "Écran-東京"},
        {"e\u0301te\u0301", "x", 2, "e\u0301t"},  // combining accents count with their letter
        {"😀 Photo", "x", 80, "Photo"},          // symbols are not letters
        {"a\tb\nc", "x", 80, "a-b-c"},
        {"١٢٣ files", "x", 80, "١٢٣-files"},
        // A cut that trimming empties falls back rather than leaving an extension-only name.
        {"____x", "capture", 3, "capture"},
        {"abc", "capture", 0, "capture"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafeFileNamer::stem(QString::fromUtf8(c.raw), QString::fromUtf8(c.fallback), c.maxLength),
                  QString::fromUtf8(c.expected))
            << c.raw;
    }
}
