/*
 * Writes a small model folder into temporary directories, spoils it in one way at a time, and
 * checks which folder the resolver returns. Candidate paths are tried in order; a folder counts as
 * intact when its files match their SHA-256 digests, and the answer carries the file contents
 * along with the root. The digests come from the same short texts that are written, except in the
 * test that checks the build's own folder. The cache tests then check that one resolution, found
 * or not, serves later callers.
 */
#include "app/ocr/PaddleOCRModelFolder.h"
#include "app/ocr/PaddleOCRModelRootCache.h"
#include "tests/support/OutsideFileTraps.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavrinox {
namespace {

// Relative name to content. Names can include a subfolder, as the "rec" case below shows, and the
// read count in the first-candidate test relies on there being five entries.
const std::map<QString, QByteArray> kFiles{
    {PaddleOCRModelFile::detectionModel(), "detector bytes"},
    {PaddleOCRModelFile::detectionConfig(), "thresh: 0.3\n"},
    {PaddleOCRModelFile::recognitionModel(), "recogniser bytes"},
    {PaddleOCRModelFile::recognitionConfig(), "character_dict:\n  - a\n"},
    {PaddleOCRModelFile::notice(), "# notice\n"},
};

// Deriving the digests from the contents keeps the two in step: changing a text above needs no new
// hash here.
PaddleOCRModelDigests digestsOf(const std::map<QString, QByteArray>& files)
{
    PaddleOCRModelDigests digests;
    for (const auto& [name, bytes] : files) {
        digests.emplace(name, sha256Hex(bytes));
    }
    return digests;
}

// A failed open ends only this helper, since ASSERT_TRUE returns from the function it stands in;
// the calling test is marked failed but runs on.
void writeFolder(const QString& folder, const std::map<QString, QByteArray>& files)
{
    for (const auto& [name, bytes] : files) {
        const QString path = QDir(folder).filePath(name);
        // QFile::open creates no directories, so a name with a subfolder needs its parent made
        // first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The file closes at the end of each pass, which puts its bytes on disk before a resolver
        // reads them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

// The candidate paths are built from temp, so temp has to stay declared before them. The folders
// themselves are left to each test to write.
struct ModelFolderFixture : ::testing::Test {
    test::TempDir temp;
    PaddleOCRModelDigests digests = digestsOf(kFiles);
    QStringList candidates{temp.file("one"), temp.file("two"), temp.file("three")};
    std::vector<QString> reads;

    // The folder is noted before the read, so a failed read is counted too. The returned function
    // holds this fixture's pointer and must not outlive it.
    PaddleOCRModelFileReader countingReader()
    {
        return [this](const QString& folder, const QString& name) {
            reads.push_back(folder);
            return readModelFileInsideFolder(folder, name);
        };
    }
};

// A resource folder gives two candidates, one directly below it and one through a nested
// "Resources"; the bundle gives one below "Contents/Resources". With neither base the list is
// empty.
TEST(PaddleOCRModelFolderCandidates, ResourceFolderTwiceThenTheBundleAnAbsentBaseLeftOut)
{
    EXPECT_EQ(paddleOCRModelFolderCandidates(QStringLiteral("/app/resources"), QStringLiteral("/app")),
              (QStringList{"/app/resources/Models/PP-OCRv6Tiny", "/app/resources/Resources/Models/PP-OCRv6Tiny",
                           "/app/Contents/Resources/Models/PP-OCRv6Tiny"}));
    EXPECT_EQ(paddleOCRModelFolderCandidates(std::nullopt, QStringLiteral("/app")),
              (QStringList{"/app/Contents/Resources/Models/PP-OCRv6Tiny"}));
    EXPECT_TRUE(paddleOCRModelFolderCandidates(std::nullopt, std::nullopt).isEmpty());
}

TEST_F(ModelFolderFixture, FirstIntactCandidateWinsAndTheNextIsNeverRead)
{
    writeFolder(candidates[0], kFiles);
    // Both folders are intact, so only their order can decide the winner.
    writeFolder(candidates[1], kFiles);
    const auto verified = resolveVerifiedModelRoot(candidates, digests, countingReader());
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->root, candidates[0]);
    EXPECT_EQ(verified->files, kFiles);
    // One read for each of the five files, all in the first folder. A second read of a file, after
    // its check, would also break this count.
    EXPECT_EQ(reads, std::vector<QString>(5, candidates[0]));
}

TEST_F(ModelFolderFixture, DamagedCandidatesSendTheSearchOnward)
{
    struct Case {
        const char* name;
        // Receives the first candidate's path and must leave there a folder that fails the check.
        std::function<void(const QString& folder)> damage;
    };
    const std::vector<Case> cases{
        {"one changed byte in the notice",
         [](const QString& folder) {
             std::map<QString, QByteArray> files = kFiles;
             // Index 2 of "# notice" is the "n", so the text becomes "# Notice" with its length
             // unchanged: only the content check can notice it.
             files[PaddleOCRModelFile::notice()][2] = 'N';
             writeFolder(folder, files);
         }},
        {"recogniser description missing",
         [](const QString& folder) {
             writeFolder(folder, kFiles);
             QFile::remove(QDir(folder).filePath(PaddleOCRModelFile::recognitionConfig()));
         }},
        {"model linked to an identical file outside the folder",
         [this](const QString& folder) {
             writeFolder(folder, kFiles);
             // The fixture's temp is a different directory from the case's own, so this target
             // lies outside the candidate. Its bytes match the digest, which leaves the link
             // itself as the reason for refusal.
             const QString outside = temp.file("outside.onnx");
             writeFolder(temp.path(), {{"outside.onnx", kFiles.at(PaddleOCRModelFile::detectionModel())}});
             const QString inside = QDir(folder).filePath(PaddleOCRModelFile::detectionModel());
             QFile::remove(inside);
             ASSERT_TRUE(QFile::link(outside, inside));
         }},
        {"model folder linked to an identical folder outside",
         [this](const QString& folder) {
             writeFolder(folder, kFiles);
             writeFolder(temp.file("elsewhere"), kFiles);
             // The real folder has to go first, because a link cannot be created under a name that
             // is taken.
             QDir(QDir(folder).filePath("rec")).removeRecursively();
             ASSERT_TRUE(QFile::link(temp.file("elsewhere/rec"), QDir(folder).filePath("rec")));
         }},
        {"a folder in place of a file",
         [](const QString& folder) {
             std::map<QString, QByteArray> files = kFiles;
             files.erase(PaddleOCRModelFile::notice());
             writeFolder(folder, files);
             // The notice was left out of the files written, so its name is free to become a
             // directory.
             QDir(folder).mkpath(PaddleOCRModelFile::notice());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir caseTemp;
        const QStringList caseCandidates{caseTemp.file("one"), caseTemp.file("two"), caseTemp.file("three")};
        c.damage(caseCandidates[0]);
        // Offered alone, the damaged folder must give no answer; this shows that the damage is
        // noticed before an intact folder is added.
        EXPECT_FALSE(resolveVerifiedModelRoot({caseCandidates[0]}, digests));
        // The second candidate is never written, so the search has to get past a damaged folder
        // and an absent one to reach the third.
        writeFolder(caseCandidates[2], kFiles);
        const auto verified = resolveVerifiedModelRoot(caseCandidates, digests);
        ASSERT_TRUE(verified);
        EXPECT_EQ(verified->root, caseCandidates[2]);
    }
}

// A FIFO or a device in a model file's place once made recognition never end (and Quit wait for
// it); such a candidate is passed over at once.
TEST_F(ModelFolderFixture, ModelFilesThatAreNoFilesArePassedOverWithoutBlocking)
{
    // The two traps block at different points: opening a FIFO for reading normally waits for a
    // writer, while reading /dev/zero never reaches an end.
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link to /dev/zero");
        test::TempDir caseTemp;
        const QStringList caseCandidates{caseTemp.file("one"), caseTemp.file("two")};
        std::map<QString, QByteArray> files = kFiles;
        files.erase(PaddleOCRModelFile::recognitionModel());
        writeFolder(caseCandidates[0], files);
        const QString trap = QDir(caseCandidates[0]).filePath(PaddleOCRModelFile::recognitionModel());
        ASSERT_TRUE(fifo ? test::makeFifo(trap) : test::linkToDevZero(trap));
        writeFolder(caseCandidates[1], kFiles);
        std::shared_ptr<const VerifiedPaddleOCRModel> verified;
        EXPECT_TRUE(test::finishesWithoutBlocking(
            trap, [&] { verified = resolveVerifiedModelRoot(caseCandidates, digests); }));
        ASSERT_TRUE(verified);
        EXPECT_EQ(verified->root, caseCandidates[1]);
    }
}

TEST_F(ModelFolderFixture, ShippedFolderMatchesTheBuiltInDigests)
{
    // No digests are passed, so the check uses the defaults rather than those of the short texts
    // above.
    const auto verified = resolveVerifiedModelRoot({QStringLiteral(TAVRINOX_BUILD_MODEL_DIR)});
    ASSERT_TRUE(verified) << "the build's model folder fails its own check";
    EXPECT_EQ(verified->files.size(), 5u);
}

TEST(PaddleOCRModelRootCache, TwoThreadsBeforeTheFirstAnswerHashOnceAndShareIt)
{
    std::atomic<int> resolutions{0};
    auto model = std::make_shared<VerifiedPaddleOCRModel>();
    PaddleOCRModelRootCache cache([&] {
        ++resolutions;
        // The pause keeps the first resolution running while the other thread asks; without shared
        // waiting, the counter would be likely to reach 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return model;
    });
    std::shared_ptr<const VerifiedPaddleOCRModel> first;
    std::shared_ptr<const VerifiedPaddleOCRModel> second;
    std::thread a([&] { first = cache.modelRoot(); });
    std::thread b([&] { second = cache.modelRoot(); });
    // Both joins come before the checks, since first and second are plain pointers written by the
    // threads.
    a.join();
    b.join();
    EXPECT_EQ(resolutions.load(), 1);
    EXPECT_EQ(first, model);
    EXPECT_EQ(second, model);
}

TEST_F(ModelFolderFixture, NegativeAnswerIsKeptAfterTheFilesAreRepaired)
{
    PaddleOCRModelRootCache cache([this] { return resolveVerifiedModelRoot({candidates[0]}, digests); });
    EXPECT_FALSE(cache.modelRoot());
    writeFolder(candidates[0], kFiles);
    EXPECT_FALSE(cache.modelRoot());
    // A direct resolution now succeeds, so the second empty answer above came from the cache and
    // not from the folder.
    EXPECT_TRUE(resolveVerifiedModelRoot({candidates[0]}, digests));
}

} // namespace
} // namespace tavrinox
