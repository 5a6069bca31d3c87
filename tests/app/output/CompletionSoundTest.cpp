#include "app/output/flows/CompletionSound.h"

#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/TempDir.h"
#include "tests/support/Eventually.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

TEST(CompletionSound, FollowsTheSettingAndFallsBackToTheBell)
{
    test::TempDir dir;
    // A stand-in player that notes its arguments.
    const QString player = dir.file("player");
    {
        QFile script(player);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$@\" >> \"$0.log\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    struct Case {
        const char* name;
        std::optional<bool> setting;
        bool installed;
        int bells;
        int lookups;
        int played;
    } cases[] = {
        {"setting absent", std::nullopt, true, 0, 0, 0},
        {"setting off", false, true, 0, 0, 0},
        {"no player: the bell, looked up each time", true, false, 2, 2, 0},
        {"player found once and reused", true, true, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(player + ".log");
        InMemoryUserDefaults defaults;
        if (c.setting) {
            defaults.setBool(kCompletionSoundKey, *c.setting);
        }
        int bells = 0, lookups = 0;
        CompletionSound sound({[&] {
                                   ++lookups;
                                   return c.installed ? player : QString();
                               },
                               [&] { ++bells; }});
        for (int i = 0; i < 2; ++i) {
            playCompletionSound(defaults, [&] { sound.play(); });
            // Each sound has finished before the next, so both are heard in full.
            if (c.played > 0) {
                ASSERT_TRUE(test::waitUntil([&] {
                    QFile log(player + ".log");
                    return log.open(QIODevice::ReadOnly) && log.readAll().count('\n') == i + 1;
                }));
            }
        }
        EXPECT_EQ(bells, c.bells);
        EXPECT_EQ(lookups, c.lookups);
        if (c.played > 0) {
            QFile log(player + ".log");
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            EXPECT_EQ(log.readAll(), QByteArray("--id=screen-capture --volume=-7.5\n").repeated(c.played));
        } else {
            EXPECT_FALSE(QFile::exists(player + ".log"));
        }
    }
}

} // namespace
} // namespace tavrinox
