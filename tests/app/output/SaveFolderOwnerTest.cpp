/*
 * Checks that foreignSaveFolderOwner gives an owner only for a folder of another user, and nothing
 * for one's own folder, a file, a missing path or an empty one.
 */
#include "app/output/SaveFolderOwner.h"

#include "tests/support/ForeignFolder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

TEST(SaveFolderOwner, OnlyAFolderOfAnotherUserIsNamed)
{
    test::TempDir dir;
    const test::ForeignFolder foreign;
    ASSERT_FALSE(foreign.owner().isEmpty());
    QFile file(dir.file("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A link to one's own folder must not count as foreign, whereas the last case reaches a
    // foreign folder through a link.
    ASSERT_TRUE(QFile::link(dir.path(), dir.file("own link")));
    const struct {
        QString folder;
        std::optional<QString> owner;
    } cases[] = {
        {dir.path(), std::nullopt},
        {dir.file("own link"), std::nullopt},
        {dir.file("missing"), std::nullopt},
        {dir.file("file"), std::nullopt},
        {QString(), std::nullopt},
        {foreign.link(), foreign.owner()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foreignSaveFolderOwner(c.folder), c.owner) << c.folder.toStdString();
    }
}

} // namespace
} // namespace tavrinox
