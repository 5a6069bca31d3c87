/*
 * Drives the About page through its tiles and the sheets they open, and checks what it shows. The
 * fixture builds a page over its own settings and actions, and the tests click real buttons, then
 * read the page, the open sheet or the logged messages. Opening a sheet and copying a report are
 * checked right after the click, while closing a sheet and changing the language finish later and
 * are waited for. The row spacing is measured from rendered pixels, and the release notes are
 * compared with the program's version without any page.
 */
#include "app/ui/about/DesignedAboutPage.h"

#include <QAbstractButton>
#include <QDebug>
#include <QLabel>

#include <algorithm>

#include <gtest/gtest.h>

#include "app/foundation/VersionText.h"
#include "app/foundation/models/SupportActions.h"
#include "app/settings/AppSettings.h"
#include "app/ui/about/AboutInfoSheet.h"
#include "app/ui/about/AboutInfoTopic.h"
#include "app/ui/components/DesignedPage.h"
#include "tests/app/ui/PageTestSupport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/DiagnosticsFixture.h"

namespace tavrinox {
namespace {

using test::inPage;

// The page is built from references into `models`, so `models` is declared first and outlives it.
class AboutPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = std::make_unique<DesignedAboutPage>(models.settings, models.actions);
        page->resize(471, 700);
        page->show();
    }
    void TearDown() override
    {
        // Destroys the page before the events run, so whatever it left posted is handled while
        // `models` still exists.
        page.reset();
        test::settleEvents();
    }
    // Searches the current build on each call, because a rebuild replaces the tiles and a kept
    // pointer could belong to the old ones. An unknown name gives null, which the tests would then
    // dereference.
    QAbstractButton* tile(const QString& name) const { return inPage<QAbstractButton>(*page, "aboutTile_" + name); }

    // Each copied report is logged once (the fixture's debug mode is on).
    int copies() const { return int(models.messages().count(QStringLiteral("Debug report copied"))); }

    test::DiagnosticsFixture models;
    std::unique_ptr<DesignedAboutPage> page;
};

// The tops of the runs of text lines drawn in a row's text column, from its pixels.
QList<int> lineRunTops(const QImage& row, int textLeft)
{
    // Taken near the right edge, outside the columns scanned below, to stand for the row's plain
    // background.
    const QColor background = row.pixelColor(row.width() - 4, 2);
    const auto inked = [&](int y) {
        for (int x = textLeft; x < std::min(row.width() - 40, textLeft + 260); ++x) {
            const QColor c = row.pixelColor(x, y);
            // The channel differences are added up: 30 + 30 + 30 = 90 still counts as background,
            // 31 + 30 + 30 = 91 as ink. Faint shading therefore doesn't start a run.
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue())
                > 90) {
                return true;
            }
        }
        return false;
    };
    QList<int> tops;
    bool previous = false;
    for (int y = 0; y < row.height(); ++y) {
        const bool now = inked(y);
        // Only the step from blank to inked is recorded: ink at y = 5 to 9 and 14 to 18 gives 5
        // and 14. Starting from `previous = false` lets a run at y = 0 count too.
        if (now && !previous) {
            tops.append(y);
        }
        previous = now;
    }
    return tops;
}

TEST_F(AboutPage, EveryPrivacyNoteHasTheSameGapBetweenItsTitleAndItsText)
{
    page->resize(471, 1600);
    test::settleEvents();
    QList<int> gaps;
    for (const QString& title : {QStringLiteral("Local processing"), QStringLiteral("Screenshot content stays local"),
                                 QStringLiteral("System notifications")}) {
        QWidget* row = nullptr;
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            // The comma and space after the title keep a longer name that merely begins with the
            // same words from matching.
            if (widget->accessibleName().startsWith(title + QStringLiteral(", "))) {
                row = widget;
            }
        }
        ASSERT_NE(row, nullptr) << title.toStdString();
        // The scan starts at x = 16 + 34 + 14 = 64, so anything drawn left of the text column is
        // ignored.
        const QList<int> tops = lineRunTops(row->grab().toImage(), 16 + 34 + 14);
        ASSERT_GE(tops.size(), 2) << title.toStdString();
        // Measured from top to top, so the height of the title line is included: tops at 12 and 32
        // give 20.
        gaps.append(tops[1] - tops[0]);
    }
    // One pixel of difference is allowed for rounding: 20, 21, 20 passes, 20, 22, 20 fails.
    EXPECT_LE(*std::max_element(gaps.cbegin(), gaps.cend()) - *std::min_element(gaps.cbegin(), gaps.cend()), 1)
        << QDebug::toString(gaps).toStdString();
}

TEST(AboutReleaseNotes, TheNewestEntryIsTheVersionTheProgramShows)
{
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                       AppLanguage::spanish, AppLanguage::korean}) {
        const QList<AboutInfoEntry> notes = entries(AboutInfoTopic::releaseNotes, language);
        ASSERT_FALSE(notes.isEmpty());
        // Takes the part of the title before the first " · "; a title without that separator would
        // be compared whole.
        EXPECT_EQ(notes.constFirst().title.section(QStringLiteral(" · "), 0, 0), appVersionText())
            << rawValue(language).toStdString();
    }
}

TEST_F(AboutPage, TopicTilesOpenOneSheetAtATimeAndOnlySupportCopies)
{
    // Comes before any tile is looked up, since saving images rebuilds the page. Without the
    // environment variable it does nothing.
    test::savePageImages(*page, QStringLiteral("about"), 1250);
    const std::tuple<const char*, AboutInfoTopic, int> topics[] = {{"guide", AboutInfoTopic::guide, 4},
                                                                  {"privacy", AboutInfoTopic::privacy, 4},
                                                                  {"releaseNotes", AboutInfoTopic::releaseNotes, 2},
                                                                  {"support", AboutInfoTopic::support, 3}};
    for (const auto& [name, topic, rows] : topics) {
        tile(QString::fromLatin1(name))->click();
        EXPECT_EQ(page->activeInfoTopic(), topic);
        AboutInfoSheet* sheet = page->infoSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->size(), QSize(620, 560));
        EXPECT_EQ(sheet->entryRows().size(), rows);
        // Dividers stand only between rows, so 4 rows have 3 and 2 rows have 1.
        EXPECT_EQ(sheet->dividerCount(), rows - 1);
        EXPECT_EQ(sheet->copyButton() != nullptr, topic == AboutInfoTopic::support) << name;
        EXPECT_EQ(sheet->closeButton()->toolTip(), QStringLiteral("Close"));
        EXPECT_EQ(sheet->closeButton()->accessibleName(), QStringLiteral("Close details"));
        // TAVRINOX_PAGE_IMAGES: each sheet too.
        if (const QString folder = qEnvironmentVariable("TAVRINOX_PAGE_IMAGES"); !folder.isEmpty()) {
            test::settleEvents();
            sheet->grab().save(folder + QStringLiteral("/about-sheet-") + QLatin1String(name) + QStringLiteral(".png"));
        }
        sheet->closeButton()->click();
        EXPECT_EQ(page->activeInfoTopic(), std::nullopt);
        // The topic is cleared at once but the sheet goes away later, so the next tile is clicked
        // only after it is gone.
        EXPECT_TRUE(test::waitUntil([&] { return page->infoSheet() == nullptr; }));
    }
}

TEST_F(AboutPage, DebugReportCopiesFromTheTileAndTheSupportSheet)
{
    tile(QStringLiteral("debugReport"))->click();
    EXPECT_EQ(copies(), 1);
    tile(QStringLiteral("debugReport"))->click();
    EXPECT_EQ(copies(), 2);

    tile(QStringLiteral("support"))->click();
    AboutInfoSheet* sheet = page->infoSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->copyButton()->click();
    // The log is never cleared, so the count runs on from the two tile clicks.
    EXPECT_EQ(copies(), 3);
    EXPECT_EQ(page->infoSheet(), sheet);  // stays open
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(AboutPage, LanguageChangeRedrawsThePageAndAnOpenSheet)
{
    tile(QStringLiteral("releaseNotes"))->click();
    AboutInfoSheet* sheet = page->infoSheet();
    ASSERT_NE(sheet, nullptr);
    // Read before the change, because settled() waits for a count above this one; read afterwards,
    // it could already include the rebuild.
    const int before = page->rebuildCount();
    models.settings.setLanguage(AppLanguage::korean);
    ASSERT_TRUE(test::settled(*page, before));
    // content() is fetched again after the rebuild, whereas `sheet` is the pointer from before it:
    // the open sheet must be relabelled in place.
    EXPECT_EQ(static_cast<DesignedPage*>(page->content())->titleLabel()->text(), QStringLiteral("정보"));
    EXPECT_EQ(static_cast<DesignedPage*>(page->content())->subtitleLabel()->text(), QStringLiteral("Tavrinox 정보"));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("aboutInfoSheetTitle"))->text(), QStringLiteral("릴리스 노트"));
    EXPECT_EQ(sheet->closeButton()->toolTip(), QStringLiteral("닫기"));
    EXPECT_EQ(inPage<QLabel>(*page, "aboutDescription")->text(),
              AppStrings{models.settings.language()}.text(AppStringKey::aboutDescription));
}

} // namespace
} // namespace tavrinox
