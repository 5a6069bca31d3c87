#pragma once

// The fonts of the design system, built once on first use and shared. Sizes are pixel sizes so
// that text keeps its proportion to the layout lengths, which are pixels too. Text styles use
// fixed sizes: title 2 is 17, body 13 and large title 26.

#include <QFont>
#include <QStringList>

#include "app/foundation/localization/AppLanguage.h"

namespace tavrinox::TavrinoxFont {

// Chinese, Japanese and Korean text is drawn with a CJK family that has the weights the design
// uses (a single-weight fallback would draw semibold titles regular). The interface language
// puts its own regional family first, for its forms of the shared characters; the tokens and the
// application font follow it from the next use on.
void setInterfaceLanguage(AppLanguage language);
// The installed CJK families in the order the (resolved) language prefers them.
QStringList cjkFamilies(AppLanguage language);

const QFont& pageTitle();
const QFont& pageSubtitle();
const QFont& sectionTitle();
const QFont& rowTitle();
const QFont& body();
const QFont& label();
const QFont& button();
const QFont& footnote();
const QFont& detail();
const QFont& footnoteSemibold();
const QFont& caption();
const QFont& captionSemibold();
const QFont& monospaced();
const QFont& monospacedSemibold();
const QFont& keyVisual();
const QFont& hero();
const QFont& largeTitle();

// The system font at a pixel size and weight (for sizes the table does not name).
QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace tavrinox::TavrinoxFont
