#pragma once

// Line breaks between phrases in Chinese, Japanese and Korean text. Text layout may break a line
// between any two ideographs or kana (and Hangul syllables), which cuts a word of a short label in
// two ("多语言支" / "持"). Joining the characters of each phrase with word joiners leaves the
// breaks at spaces and after CJK punctuation, as a typesetter sets a short label; a phrase longer
// than a line still breaks where it must.

#include <QString>

namespace tavrinox {

// U+2060 WORD JOINER: no break here, and nothing drawn.
inline constexpr char16_t kWordJoiner = u'\u2060';

// `text` with a word joiner between two neighbouring characters of one phrase, where at least one
// of them is CJK; unchanged when it has no CJK text.
QString joinCjkPhrases(const QString& text);

} // namespace tavrinox
