/*
 * As root, starts this same executable again through setpriv, filtered to the one running test,
 * and turns the child's exit and printed summary into results of the parent's test. The child has
 * another effective uid, so it leaves at the first check, which also ends the recursion. Past that
 * check each path returns true, failures included, so a caller that returns on true does not run
 * its body as root.
 */
#include "tests/support/OrdinaryUser.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace tavrinox::test {

namespace {

constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;

} // namespace

bool rerunAsOrdinaryUser()
{
    if (::geteuid() != 0) {
        return false;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test joined by a dot, the form --gtest_filter expects.
    const QString name = QStringLiteral("%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                     QString::fromUtf8(test->name()));
    // The child's own home, runtime and cache folder: root's are closed to it.
    QTemporaryDir home;
    const QByteArray homePath = QFile::encodeName(home.path());
    // Root has just created the folder, so it must change owner before the child can write there;
    // mode 0700 then admits that owner alone.
    if (!home.isValid() || ::chown(homePath.constData(), kOrdinaryUser, kOrdinaryGroup) != 0 ||
        ::chmod(homePath.constData(), 0700) != 0) {
        ADD_FAILURE() << "no home folder for the ordinary user";
        return true;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                               "XDG_STATE_HOME"}) {
        environment.insert(QString::fromLatin1(folder), home.path());
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Colour is off because escape codes between a tag and its count would defeat the text matches
    // below.
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(kOrdinaryUser), QStringLiteral("--regid=%1").arg(kOrdinaryGroup),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=") + name, QStringLiteral("--gtest_color=no")});
    // Blocking: the child needs nothing of this process's event loop.
    if (!child.waitForFinished(-1)) {
        ADD_FAILURE() << "setpriv could not run " << name.toStdString() << ": " << child.errorString().toStdString();
        return true;
    }
    const QByteArray output = child.readAll();
    std::fputs(output.constData(), stdout);
    if (output.contains("[  SKIPPED ] 1 test")) {
        // GTEST_SKIP returns from the function it stands in without a value, which a bool function
        // can't do; the lambda takes that return, and the skip still counts for the current test.
        [] { GTEST_SKIP() << "skipped as the ordinary user"; }();
        return true;
    }
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << name.toStdString() << " as uid " << kOrdinaryUser;
    EXPECT_EQ(child.exitCode(), 0) << name.toStdString() << " as uid " << kOrdinaryUser;
    // Exit code 0 can also mean that the filter matched no test, so the summary must name one
    // passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << name.toStdString() << " did not run as uid "
                                                         << kOrdinaryUser;
    return true;
}

} // namespace tavrinox::test
