#include "app/output/flows/CompletionSound.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/settings/AppSettings.h"

#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/TempDir.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
            defaults.setBool(SettingsKeys::completionSound, *c.setting);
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
        const AppSettings settings(defaults);
        for (int i = 0; i < 2; ++i) {
            if (settings.completionSound()) {
                sound.play();
            }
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

// A short silent sound: 16-bit mono PCM in a WAV file.
QByteArray silentWav()
{
    const quint32 samples = 800;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    wav.append(QByteArray(int(samples * 2), '\0'));
    return wav;
}

// The real backend on a sound device (ALSA's null device stands in for one): the theme's
// "screen-capture" sound plays at every capture, the one still playing starting again, and the
// bell stays silent.
TEST(CompletionSound, SystemBackendPlaysTheThemesSoundOnADevice)
{
    test::TempDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(dir.file(name)).path());
        QFile file(dir.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("asound.conf"), "pcm.!default { type null }\n");
    write(QStringLiteral("data/sounds/screen-capture.wav"), silentWav());
    test::EnvironmentScope driver("CANBERRA_DRIVER"), alsa("ALSA_CONFIG_PATH"), dataHome("XDG_DATA_HOME"),
        dataDirs("XDG_DATA_DIRS"), cache("XDG_CACHE_HOME");
    qputenv("CANBERRA_DRIVER", "alsa");
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(dir.file(QStringLiteral("asound.conf"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.file(QStringLiteral("data"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dir.file(QStringLiteral("data"))));
    // Where libcanberra remembers the sounds it found.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.file(QStringLiteral("cache"))));
    int played = 0;
    int bells = 0;
    CompletionSound::Backend backend = CompletionSound::systemBackend([&] { ++bells; });
    const auto playEvent = backend.playEvent;
    backend.playEvent = [&, playEvent](const char* eventId, const char* volume) {
        const bool ok = playEvent(eventId, volume);
        played += ok;
        return ok;
    };
    CompletionSound sound(std::move(backend));
    sound.play();
    sound.play();
    EXPECT_EQ(std::pair(played, bells), std::pair(2, 0));
}

} // namespace
} // namespace tavrinox
