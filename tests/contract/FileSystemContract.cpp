/*
 * Checks the file port that makeContractWorld hands out, each test in its own world and scratch
 * folder. Text writes turn every "\n" into "\r\n", and both appending modes keep what is already
 * there. The existence probe answers only for paths shorter than kExistenceProbePathLimit, while
 * existedBefore on an open tells the truth at every length. On a real machine a held file blocks
 * other opens and the probe. Directory creation fails on a missing parent, and wildcard search
 * ignores case.
 */
#include <gtest/gtest.h>

#include "ContractWorld.h"
#include "PathOfLength.h"

namespace contract {

TEST(FileSystemContract, TextFilesStoreCrLfAndAppendWithoutTruncating) {
    auto world = makeContractWorld();
    auto& files = world->platform().files;
    const std::string folder = world->scratchFolder();
    const std::string path = folder + "\\log.txt";

    EXPECT_FALSE(files.fileExists(path));
    // ReadWriteAtEnd opens only an existing file; the CreateOrAppend below is what creates it.
    EXPECT_FALSE(files.openText(path, platform::TextFileMode::ReadWriteAtEnd));
    {
        // Each open sits in its own block so the file is closed before the next open, since a held
        // file refuses further opens.
        auto file = files.openText(path, platform::TextFileMode::CreateOrAppend);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->write("one\n\ntwo\n"));
    }
    EXPECT_TRUE(files.fileExists(path));
    {
        auto file = files.openText(path, platform::TextFileMode::CreateOrAppend);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->write("three\n"));
    }
    {
        auto file = files.openText(path, platform::TextFileMode::ReadWriteAtEnd);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->write("four\n"));
    }
    // The empty line becomes a bare "\r\n", and all three writes appear in order, so neither mode
    // truncated the file.
    EXPECT_EQ("one\r\n\r\ntwo\r\nthree\r\nfour\r\n", world->readFile(path));
}

using platform::testing::folderForPath;

// OpenFile's existence probe keeps the path in a record of 128 characters: it answers for shorter
// paths only. The open itself tells for every path whether the file was there.
TEST(FileSystemContract, ExistenceProbeAnswersBelowItsPathLimitTheOpenForEveryPath) {
    auto world = makeContractWorld();
    auto& files = world->platform().files;
    const std::string base = world->scratchFolder();
    const std::string name = "SetupProbe.log";
    // The lengths sit on both sides of the 128-character record named above: two below it, one at
    // it, two beyond.
    for (const std::size_t length : {126u, 127u, 128u, 129u, 250u}) {
        SCOPED_TRACE("path of " + std::to_string(length) + " characters");
        // The per-length subfolder keeps each path's file apart from the others; the assert checks
        // that the joined path has exactly the wanted length.
        const std::string path = folderForPath(files, base + "\\" + std::to_string(length), length, name) + "\\" + name;
        ASSERT_EQ(length, path.size());
        const bool probeAnswers = length < platform::kExistenceProbePathLimit;

        EXPECT_FALSE(files.fileExists(path));
        {
            auto file = files.openText(path, platform::TextFileMode::CreateOrAppend);
            ASSERT_TRUE(file);
            EXPECT_FALSE(file->existedBefore());
            EXPECT_TRUE(file->write("one\n"));
        }
        // Only the probe's answer depends on the length; the existedBefore checks just above and
        // below hold for every length.
        EXPECT_EQ(probeAnswers, files.fileExists(path));
        {
            auto file = files.openText(path, platform::TextFileMode::CreateOrAppend);
            ASSERT_TRUE(file);
            EXPECT_TRUE(file->existedBefore());
            EXPECT_TRUE(file->write("two\n"));
        }
        {
            auto file = files.openText(path, platform::TextFileMode::ReadWriteAtEnd);
            ASSERT_TRUE(file);
            EXPECT_TRUE(file->existedBefore());
            EXPECT_TRUE(file->write("three\n"));
        }
        EXPECT_EQ("one\r\ntwo\r\nthree\r\n", world->readFile(path));
    }
}

TEST(FileSystemContract, OpenFileIsNotSharedWithAnotherOpen) {
    auto world = makeContractWorld();
    // Locking is checked only against the real machine.
    if (!world->isReal()) GTEST_SKIP() << "the simulated machine models locking by a flag instead";
    auto& files = world->platform().files;
    const std::string path = world->scratchFolder() + "\\held.log";
    auto first = files.openText(path, platform::TextFileMode::CreateOrAppend);
    ASSERT_TRUE(first);
    EXPECT_FALSE(files.openText(path, platform::TextFileMode::CreateOrAppend));
    EXPECT_FALSE(files.openText(path, platform::TextFileMode::ReadWriteAtEnd));
    // The probe opens the file too, so a file held without sharing is not found.
    EXPECT_FALSE(files.fileExists(path));
}

TEST(FileSystemContract, FoldersAndCurrentDirectory) {
    auto world = makeContractWorld();
    auto& files = world->platform().files;
    const std::string folder = world->scratchFolder();

    // createDirectory makes one level only; a missing parent fails with kErrorPathNotFound.
    EXPECT_FALSE(files.createDirectory(folder + "\\missing\\child"));
    EXPECT_EQ(platform::kErrorPathNotFound, files.lastError());
    EXPECT_FALSE(files.setCurrentDirectory(folder + "\\missing"));
    ASSERT_TRUE(files.createDirectory(folder + "\\made"));
    ASSERT_TRUE(files.setCurrentDirectory(folder + "\\made"));
    EXPECT_EQ(folder + "\\made", files.currentDirectory(256));
    // A buffer of folder.size()+5 holds exactly folder + "\made" with no room for a terminator,
    // and the call answers with an empty string rather than a cut path.
    EXPECT_EQ("", files.currentDirectory(static_cast<std::uint32_t>(folder.size() + 5)));
}

TEST(FileSystemContract, FindFilesMatchesWildcardsWithoutRegardToCase) {
    auto world = makeContractWorld();
    auto& files = world->platform().files;
    const std::string folder = world->scratchFolder();
    world->writeFile(folder + "\\Inst360.ini", "x");
    world->writeFile(folder + "\\readme.txt", "x");
    // Pattern and file name differ in case in both parts; the match comes back as a bare name, not
    // a full path.
    const auto found = files.findFiles(folder + "\\inst*.INI");
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ("Inst360.ini", found[0]);
    // No match gives an empty list.
    EXPECT_TRUE(files.findFiles(folder + "\\nothing*.ini").empty());
}

}  // namespace contract
