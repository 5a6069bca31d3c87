#include "core/text/PhraseLineBreaks.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// The text with its word joiners shown as "+".
QString marked(const QString& text) { return joinCjkPhrases(text).replace(QChar(kWordJoiner), QLatin1Char('+')); }

TEST(PhraseLineBreaks, CharactersOfAPhraseAreJoinedAndBreaksStayAtSpacesAndPunctuation)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("系统 OCR，多语言支持。"), QStringLiteral("系+统 OCR+，多+语+言+支+持+。")},
        {QStringLiteral("システム OCR、多言語対応。"), QStringLiteral("シ+ス+テ+ム OCR+、多+言+語+対+応+。")},
        {QStringLiteral("시스템 OCR, 다국어"), QStringLiteral("시+스+템 OCR, 다+국+어")},
        // Before an opening bracket and after a closing one a line may break; never just inside one.
        {QStringLiteral("系统（多语言）识别"), QStringLiteral("系+统（+多+语+言+）识+别")},
        // Latin text is left as it is, and so is a character outside the basic plane.
        {QStringLiteral("System OCR, multilingual."), QStringLiteral("System OCR, multilingual.")},
        {QStringLiteral("a𠀀b"), QStringLiteral("a𠀀b")},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(marked(text), expected) << text.toStdString();
    }
}

// What the joiners are for: laid out on narrow lines, the text breaks only between phrases.
TEST(PhraseLineBreaks, ALayoutBreaksTheJoinedTextOnlyBetweenPhrases)
{
    QFont font;
    font.setPixelSize(11);
    const QString text = joinCjkPhrases(QStringLiteral("系统 OCR，多语言支持。"));
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    // Narrower than the whole text, wider than its longest phrase.
    const qreal width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("多语言支持。")) + 2;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).remove(QChar(kWordJoiner)).trimmed();
    }
    layout.endLayout();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("系统 OCR，"), QStringLiteral("多语言支持。")}));
}

} // namespace
} // namespace tavrinox
