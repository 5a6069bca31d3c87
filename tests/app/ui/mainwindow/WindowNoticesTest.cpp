// What happened away from any page (settings not read or not written, an autostart entry the
// program cannot use) is told in the main window, once, in a sheet over it.

#include "app/settings/AppSettings.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "app/ui/mainwindow/MainWindow.h"
#include "tests/support/Eventually.h"
#include "tests/support/PageDependenciesFixture.h"
#include "tests/support/QtPrinters.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

const QString kEntry = QStringLiteral("/home/someone/.config/autostart/tavrinox.desktop");

struct Session {
    test::PageDependenciesFixture program{{{QStringLiteral("onboarding.completed.v1"), true}}};
    InMemoryUserDefaults* defaults = program.fakes.defaults;
    // Goes before the program's objects it was built from.
    std::unique_ptr<MainWindow> window;

    explicit Session(bool entryInTheWay)
    {
        if (entryInTheWay) {
            program.fakes.loginItem->somethingInTheWay = kEntry;
        }
        window = std::make_unique<MainWindow>(program.build(), [](MainWindowCommand) {});
    }
    // The notice on screen once the event loop has had its turn.
    DesignedAlertSheet* shown() const
    {
        DesignedAlertSheet* sheet = nullptr;
        test::waitUntil([&] { return (sheet = window->shownNotice()) != nullptr; });
        return sheet;
    }
    void answer() const
    {
        window->shownNotice()->findChild<QAbstractButton*>(QStringLiteral("windowNoticeOK"))->click();
    }
};

TEST(WindowNotices, EachIsToldOnceInTurnWhileTheWindowShows)
{
    Session s(true);
    // Nothing is told while the window is hidden: it waits for it.
    EXPECT_EQ(s.window->shownNotice(), nullptr);
    s.window->show();
    // Tracked, not held by address: the answered sheet is deleted, and the next one can be made at
    // the same address.
    const QPointer<DesignedAlertSheet> first = s.shown();
    ASSERT_NE(first.data(), nullptr);
    EXPECT_EQ(first->title(), QStringLiteral("Open at login is unavailable"));
    EXPECT_EQ(first->message(), kEntry + QStringLiteral(" is not a regular file, so Tavrinox cannot use it to open at "
                                                        "login. Remove or rename it, then turn on “Open at login” on "
                                                        "the General page."));
    EXPECT_EQ(first->parentWidget(), s.window.get());

    // A change that cannot be written while the first is on screen waits for its turn.
    s.defaults->failingWrites = UserDefaultsWriteProblem{UserDefaultsWriteProblem::Kind::failed, QStringLiteral("/cfg/defaults.json"),
                                                         QStringLiteral("No space left on device")};
    s.program.pages().settings.setCompletionSound(false);
    s.program.pages().settings.setCompletionSound(true);
    EXPECT_EQ(s.window->shownNotice(), first.data());
    s.answer();
    ASSERT_TRUE(test::waitUntil([&] { return s.window->shownNotice() && s.window->shownNotice() != first.data(); }));
    EXPECT_EQ(s.window->shownNotice()->title(), QStringLiteral("Settings not saved"));
    EXPECT_EQ(s.window->shownNotice()->message(),
              QStringLiteral("The settings file /cfg/defaults.json could not be written (No space left on device). "
                             "Changes made now last until Tavrinox quits."));
    s.answer();
    // Told once: neither a later failed write nor showing the window again repeats anything.
    s.program.pages().settings.setCompletionSound(false);
    s.window->hide();
    s.window->show();
    // The window looks for notices on the next turns of the event loop after it shows.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(s.window->shownNotice(), nullptr);
}

TEST(WindowNotices, NoticesAreInTheInterfaceLanguage)
{
    const struct {
        WindowNotice notice;
        AppLanguage language;
        const char* title;
        const char* message;
    } cases[] = {
        {{WindowNotice::Kind::settingsTooLarge, "/c/d.json", {}, 16 * 1024 * 1024}, AppLanguage::english, "Settings not saved",
         "Your settings would take more than 16 MB, so they were not saved. Changes made now last until Tavrinox quits."},
        {{WindowNotice::Kind::settingsTooLarge, "/c/d.json", {}, 16 * 1024 * 1024}, AppLanguage::simplifiedChinese,
         "设置未保存", "设置将超过 16 MB，因此未保存。现在所做的更改在 Tavrinox 退出前有效。"},
        {{WindowNotice::Kind::settingsUnreadable, "/c/d.json", {}}, AppLanguage::korean, "설정을 읽을 수 없음",
         "설정 파일 /c/d.json을(를) 읽을 수 없어 기본 설정을 사용하며 변경 사항은 저장되지 않습니다. 파일은 그대로 "
         "두었습니다."},
        {{WindowNotice::Kind::settingsKeptAside, "/c/d.json.corrupt-1", {}}, AppLanguage::spanish,
         "Se restablecieron los ajustes",
         "El archivo de ajustes estaba dañado: se usan los ajustes predeterminados. Se ha conservado como "
         "/c/d.json.corrupt-1."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windowNoticeTitle(c.notice, c.language), QString::fromUtf8(c.title));
        EXPECT_EQ(windowNoticeMessage(c.notice, c.language), QString::fromUtf8(c.message));
    }
}

} // namespace
