// Whether captures can be saved into a folder, from the file system's own answer.
#include "core/io/PosixFile.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tavrinox {
namespace {

TEST(CanWriteFolder, ExistingOrCreatableFoldersOnly)
{
    // The superuser passes permission checks whatever the mode bits say, so the expectations after
    // the chmod hold only for an ordinary user.
    if (test::rerunAsOrdinaryUser()) {
        return;
    }
    test::TempDir dir;
    QFile file(dir.file("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkpath(dir.file("folder")));
    struct Case {
        const char* name;
        QString path;
        bool writable;
    } cases[] = {
        {"an existing folder", dir.file("folder"), true},
        {"missing folders below a writable one", dir.file("folder/a/b"), true},
        {"a path with dots", dir.file("folder/../folder/c"), true},
        {"a file", dir.file("file"), false},
        {"below a file", dir.file("file/sub"), false},
        {"no path", QString(), false},
    };
    // None of the missing paths is created beforehand. Their answer depends on what already exists
    // above them: a folder allows it, a file does not.
    for (const Case& c : cases) {
        EXPECT_EQ(canWriteFolder(c.path), c.writable) << c.name;
    }
    // Mode 0500 leaves reading and searching but takes away writing, so neither the folder itself
    // nor a new one inside it may count as writable.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.file("folder")).constData(), 0500), 0);
    EXPECT_FALSE(canWriteFolder(dir.file("folder")));
    EXPECT_FALSE(canWriteFolder(dir.file("folder/new")));
    ::chmod(QFile::encodeName(dir.file("folder")).constData(), 0700);
}

} // namespace
} // namespace tavrinox
