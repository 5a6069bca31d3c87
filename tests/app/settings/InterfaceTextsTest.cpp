#include "app/settings/InterfaceTexts.h"

#include <QSignalSpy>

#include "app/foundation/settings/SettingsKeys.h"

#include <gtest/gtest.h>

#include "tests/support/SettingsFixture.h"

namespace tavrinox {
namespace {

// The texts follow every write of the language setting, whoever makes it, and tell only a real
// change, with the language they had: the status line relabels a "Ready" of the old language.
TEST(InterfaceTexts, FollowTheLanguageSettingAndTellEachChangeOnce)
{
    test::SettingsFixture f(AppLanguage::english);
    QSignalSpy changed(&f.texts, &InterfaceTexts::changed);
    ASSERT_EQ(f.texts.language(), AppLanguage::english);

    f.settings.setLanguage(AppLanguage::english);
    EXPECT_EQ(changed.count(), 0);

    f.settings.setLanguage(AppLanguage::japanese);
    EXPECT_EQ(f.texts.strings().language, AppLanguage::japanese);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<AppLanguage>(), AppLanguage::english);

    // Written by key, as another process's settings file is read.
    f.defaults.setString(SettingsKeys::language, QStringLiteral("korean"));
    EXPECT_EQ(f.texts.language(), AppLanguage::korean);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).value<AppLanguage>(), AppLanguage::japanese);
}

} // namespace
} // namespace tavrinox
