/*
 * Asks the privacy probe about a made-up tree of devices and homes and a fake screen access, so
 * the answers do not depend on the machine. Every call to probe() builds a new probe over the same
 * fixture, so what a test adds or flips between two calls is what changes the answer.
 */
#include "platform/fake/FakeScreenCaptureAccess.h"
#include "platform/linux/LinuxPrivacyAccessProbe.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// Opening for writing is enough to create an empty file, but the folder must already exist.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

struct ProbeFixture {
    test::TempDir root;
    std::shared_ptr<FakeScreenCaptureAccess> screen = std::make_shared<FakeScreenCaptureAccess>();

    LinuxPrivacyAccessProbe probe()
    {
        LinuxPrivacyAccessProbe::Folders folders;
        folders.devices = root.file(QStringLiteral("dev"));
        folders.homes = root.file(QStringLiteral("home"));
        // This path and the shadow file's are never created, so neither can count as access to
        // other users' files, even when the tests run as root.
        folders.rootHome = root.file(QStringLiteral("no-root-home"));
        folders.shadowFile = root.file(QStringLiteral("no-shadow"));
        folders.ownHome = root.file(QStringLiteral("home/me"));
        return LinuxPrivacyAccessProbe(screen, folders);
    }
};

TEST(LinuxPrivacyAccessProbe, ScreenAndWindowListFollowTheXDisplay)
{
    ProbeFixture f;
    EXPECT_EQ(f.probe().answer(PrivacyResource::screen), PrivacyAccessAnswer::granted);
    // The fake grants access until told otherwise. The fixture and the probes share it, so the
    // change reaches probes built later.
    f.screen->granted = false;
    EXPECT_EQ(f.probe().answer(PrivacyResource::screen), PrivacyAccessAnswer::notGranted);
    EXPECT_EQ(f.probe().answer(PrivacyResource::windowList), PrivacyAccessAnswer::notGranted);
}

TEST(LinuxPrivacyAccessProbe, CaptureDevicesAreTheirNodes)
{
    ProbeFixture f;
    ASSERT_TRUE(QDir(f.root.path()).mkpath(QStringLiteral("dev/snd")));
    // The sound folder exists but is empty. No device means unknown and not notGranted, as nothing
    // has been refused.
    EXPECT_EQ(f.probe().answer(PrivacyResource::microphone), PrivacyAccessAnswer::unknown);
    EXPECT_EQ(f.probe().answer(PrivacyResource::camera), PrivacyAccessAnswer::unknown);
    touch(f.root.file(QStringLiteral("dev/snd/pcmC0D0p")));  // playback only
    EXPECT_EQ(f.probe().answer(PrivacyResource::microphone), PrivacyAccessAnswer::unknown);
    // The final c marks an ALSA capture node, where the p above marks playback.
    touch(f.root.file(QStringLiteral("dev/snd/pcmC0D0c")));
    touch(f.root.file(QStringLiteral("dev/video0")));
    EXPECT_EQ(f.probe().answer(PrivacyResource::microphone), PrivacyAccessAnswer::granted);
    EXPECT_EQ(f.probe().answer(PrivacyResource::camera), PrivacyAccessAnswer::granted);
}

TEST(LinuxPrivacyAccessProbe, AllFilesMeansAnotherUsersHome)
{
    ProbeFixture f;
    ASSERT_TRUE(QDir(f.root.path()).mkpath(QStringLiteral("home/me")));
    ASSERT_TRUE(QDir(f.root.path()).mkpath(QStringLiteral("home/.hidden")));
    ASSERT_TRUE(QDir(f.root.path()).mkpath(QStringLiteral("home/lost+found")));
    // The user's own home, hidden folders and lost+found do not stand for another user, however
    // readable they are, so three entries still give no access.
    EXPECT_EQ(f.probe().answer(PrivacyResource::allFiles), PrivacyAccessAnswer::notGranted);
    ASSERT_TRUE(QDir(f.root.path()).mkpath(QStringLiteral("home/other")));
    EXPECT_EQ(f.probe().answer(PrivacyResource::allFiles), PrivacyAccessAnswer::granted);
}

} // namespace
} // namespace tavrinox
