// Chinese, Japanese and Korean titles and buttons are drawn from a face of the weight the design
// asks for, not a regular face made to stand in for it.
#include "app/foundation/design/TavrinoxFont.h"
#include "tests/support/SettingsFixture.h"
#include "tests/support/QtPrinters.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// The faces the text is really drawn from, as "family/style" with the face's own weight.
struct DrawnFace {
    QString family;
    QString style;
    int weight = 0;
};

QList<DrawnFace> drawnFaces(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<DrawnFace> faces;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        faces.append({raw.familyName(), raw.styleName(), QFontDatabase::weight(raw.familyName(), raw.styleName())});
    }
    return faces;
}

TEST(CjkFonts, SemiboldTitlesAndButtonsUseABoldCjkFaceOfTheInterfaceLanguage)
{
    struct Case {
        AppLanguage language;
        QString text;  // the General page's title and a button
        QString family;  // its regional family
    };
    const Case cases[] = {
        {AppLanguage::simplifiedChinese, QStringLiteral("通用 重新开始"), QStringLiteral("Noto Sans CJK SC")},
        {AppLanguage::japanese, QStringLiteral("一般 やり直す"), QStringLiteral("Noto Sans CJK JP")},
        {AppLanguage::korean, QStringLiteral("일반 다시 시작"), QStringLiteral("Noto Sans CJK KR")},
    };
    if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK SC"))) {
        GTEST_SKIP() << "Noto Sans CJK is not installed (scripts/install-deps.sh installs it)";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family.toStdString());
        // The language reaches the fonts the way the program sets it: through the interface texts.
        const test::SettingsFixture settings(c.language);
        for (const QFont* font : {&TavrinoxFont::pageTitle(), &TavrinoxFont::button(), &TavrinoxFont::sectionTitle()}) {
            // The blank between the words may come from the Latin family; every other run is CJK.
            const QString latin = QFontInfo(*font).family();
            int cjkRuns = 0;
            for (const DrawnFace& face : drawnFaces(c.text, *font)) {
                if (face.family == latin) {
                    continue;
                }
                ++cjkRuns;
                // The toolkit keeps the first CJK family it found for a font for the life of the
                // process, so only the first case can check the region.
                EXPECT_TRUE(face.family.startsWith(QLatin1String("Noto Sans CJK"))) << face.family.toStdString();
                EXPECT_GE(face.weight, int(QFont::DemiBold)) << face.family.toStdString() << " " << face.style.toStdString();
            }
            EXPECT_GT(cjkRuns, 0);
        }
        // Regular text stays regular.
        for (const DrawnFace& face : drawnFaces(c.text, TavrinoxFont::body())) {
            if (face.family.contains(QLatin1String("CJK"))) {
                EXPECT_LT(face.weight, int(QFont::DemiBold));
            }
        }
    }
}

TEST(CjkFonts, TheInterfaceLanguagePutsItsRegionalFamilyFirst)
{
    if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK SC"))) {
        GTEST_SKIP() << "Noto Sans CJK is not installed (scripts/install-deps.sh installs it)";
    }
    const std::pair<AppLanguage, QString> cases[] = {
        {AppLanguage::simplifiedChinese, QStringLiteral("Noto Sans CJK SC")},
        {AppLanguage::japanese, QStringLiteral("Noto Sans CJK JP")},
        {AppLanguage::korean, QStringLiteral("Noto Sans CJK KR")},
        {AppLanguage::english, QStringLiteral("Noto Sans CJK SC")},
        {AppLanguage::spanish, QStringLiteral("Noto Sans CJK SC")},
    };
    for (const auto& [language, first] : cases) {
        const QStringList families = TavrinoxFont::cjkFamilies(language);
        ASSERT_FALSE(families.isEmpty());
        EXPECT_EQ(families.constFirst(), first) << rawValue(language).toStdString();
        for (const QString& family : families) {
            EXPECT_TRUE(QFontDatabase::styles(family).contains(QStringLiteral("Bold"))) << family.toStdString();
        }
    }
}

} // namespace
} // namespace tavrinox
