#include "app/output/flows/CompletionSound.h"

#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/EnvironmentScope.h"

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

// The real backend where libcanberra cannot play (here: a driver that does not exist, as on a
// machine without a sound server) rings the bell within the call, every time: nothing waits for
// a sound or for the event loop, and each capture tries libcanberra again.
TEST(CompletionSound, SystemBackendRingsTheBellWithoutWaitingWhenNoSoundCanPlay)
{
    test::EnvironmentScope driver("CANBERRA_DRIVER");
    qputenv("CANBERRA_DRIVER", "tavrinox-no-such-driver");
    int bells = 0;
    int played = 0;
    CompletionSound::Backend backend = CompletionSound::systemBackend([&] { ++bells; });
    const auto playEvent = backend.playEvent;
    backend.playEvent = [&, playEvent](const char* eventId, const char* volume) {
        ++played;
        return playEvent(eventId, volume);
    };
    CompletionSound sound(std::move(backend));
    sound.play();
    EXPECT_EQ(std::pair(played, bells), std::pair(1, 1));
    sound.play();
    EXPECT_EQ(std::pair(played, bells), std::pair(2, 2));
}

} // namespace
} // namespace tavrinox
