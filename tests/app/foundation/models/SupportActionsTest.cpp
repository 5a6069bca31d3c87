/*
 * Drives the support actions through a fixture of fakes and reads their effects on the pasteboard,
 * the file revealer, the log, the settings and the status line. The status texts are looked up
 * when an action runs, so the second test changes the language between calls.
 */
#include "app/foundation/models/SupportActions.h"

#include <gtest/gtest.h>

#include "tests/support/DiagnosticsFixture.h"
#include "tests/support/QtPrinters.h"

using namespace tavrinox;
using test::DiagnosticsFixture;

namespace {
UserDefaults::Values inLanguage(const char* language)
{
    return {{QStringLiteral("general.language.v1"), QString::fromLatin1(language)}};
}
} // namespace

TEST(SupportActions, DebugReportAndDebugMode)
{
    DiagnosticsFixture f(inLanguage("english"));
    f.actions.copyDebugReport();
    EXPECT_EQ(f.status.lastStatus(), "Debug report copied");
    // The pasteboard is cleared before the report is written, so nothing from an earlier copy
    // remains beside it.
    EXPECT_EQ(f.fakes.pasteboard->writeLog.first(), "clear");
    EXPECT_TRUE(QString::fromUtf8(f.fakes.pasteboard->contents.value(Pasteboard::textType()))
                    .startsWith("Tavrinox Debug Report\n"));
    EXPECT_TRUE(f.messages().contains("Debug report copied"));

    f.actions.revealDebugLog();
    EXPECT_EQ(f.fakes.revealer->revealed, QStringList{f.log.fileURL()});

    f.actions.setDebugMode(false);
    EXPECT_FALSE(f.settings.debugModeEnabled());
    EXPECT_EQ(f.status.lastStatus(), "Debug mode disabled");
    // Switching off leaves the log empty, not even holding a line about the switch.
    EXPECT_TRUE(f.log.entries().isEmpty());
    f.actions.setDebugMode(true);
    EXPECT_TRUE(f.settings.debugModeEnabled());
    EXPECT_EQ(f.status.lastStatus(), "Debug mode enabled");
    // Fatal because of the indexed reads below. Their order shows that the setting takes effect
    // before the message is logged, with the permission snapshot following.
    ASSERT_GE(f.messages().size(), 2);
    EXPECT_EQ(f.messages().at(0), "Debug mode enabled");
    EXPECT_EQ(f.messages().at(1), "Permission snapshot");
}

// The texts follow the language setting as it is now, whoever wrote it.
TEST(SupportActions, StatusTextsInTheLanguageInForce)
{
    DiagnosticsFixture f(inLanguage("english"));
    // Changed after the fixture was built, so a text or language remembered from construction
    // would fail here.
    f.settings.setLanguage(AppLanguage::spanish);
    f.actions.setDebugMode(true);
    EXPECT_EQ(f.status.lastStatus(), "Modo de depuración activado");
    f.settings.setLanguage(AppLanguage::korean);
    f.actions.setDebugMode(false);
    EXPECT_EQ(f.status.lastStatus(), "디버그 모드 꺼짐");
}
