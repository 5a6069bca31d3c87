#include "app/output/flows/CompletionSound.h"

#include "platform/fake/InMemoryUserDefaults.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

TEST(CompletionSound, FollowsTheSettingAndFallsBackToTheBell)
{
    struct Case {
        const char* name;
        std::optional<bool> setting;
        bool playable;
        int bells;
        int played;
    } cases[] = {
        {"setting absent", std::nullopt, true, 0, 0},
        {"setting off", false, true, 0, 0},
        {"the sound cannot be played: the bell, tried again each time", true, false, 2, 0},
        {"the theme's event each time", true, true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InMemoryUserDefaults defaults;
        if (c.setting) {
            defaults.setBool(kCompletionSoundKey, *c.setting);
        }
        int bells = 0, attempts = 0;
        QStringList played;
        CompletionSound sound({[&](const char* eventId, const char* volume) {
                                   ++attempts;
                                   if (c.playable) {
                                       played.append(QStringLiteral("%1 %2").arg(eventId, volume));
                                   }
                                   return c.playable;
                               },
                               [&] { ++bells; }});
        for (int i = 0; i < 2; ++i) {
            playCompletionSound(defaults, [&] { sound.play(); });
        }
        EXPECT_EQ(bells, c.bells);
        EXPECT_EQ(attempts, c.setting.value_or(false) ? 2 : 0);
        EXPECT_EQ(played, QStringList(c.played, QStringLiteral("screen-capture -7.5")));
    }
}

// The real backend in a process with no sound server ends in a sound or the bell, never a hang.
TEST(CompletionSound, SystemBackendPlaysOrRingsTheBellWithoutWaiting)
{
    CompletionSound sound;
    sound.play();
    sound.play();
}

} // namespace
} // namespace tavrinox
