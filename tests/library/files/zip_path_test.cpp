/*
 * Checks reading, walking and writing zip archives through ZipPath and ZipArchive, in both
 * directions: archives made by the zip program are read here, and archives written here are
 * examined with libzip and unzip. Archives live in a temporary folder that belongs to each test.
 * Writing follows a fixed order: close the entry, then close the archive, and only then open the
 * file again by its path. Failures are expected as OSError.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "library/files/path_like.h"
#include "library/files/zip_path.h"
#include "library/util/error.h"
#include "support/test_support.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;

// Builds an archive with the system's zip program, so we read what other tools write.
fs::path make_zip_with_tool(const testing::TempDir& dir, const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& files) {
    // The source folder gets the archive's name plus "_src", so both can sit side by side in the
    // same temporary folder.
    auto src = dir / (name + "_src");
    for (const auto& [file, content] : files) {
        fs::create_directories((src / file).parent_path());
        testing::write_file(src / file, content);
    }
    auto zip = dir / name;
    std::string command = "cd '" + src.string() + "' && zip -q -r '" + zip.string() + "' .";
    // A check with EXPECT does not return early, which a function with a return value needs;
    // ASSERT would not compile here.
    EXPECT_EQ(std::system(command.c_str()), 0);
    return zip;
}

std::vector<std::string> names(const std::vector<ZipPath>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths)
        out.push_back(p.name());
    return out;
}

TEST(ZipPath, NavigatesAnArchiveLikeAFolder) {
    testing::TempDir dir;
    // The archive is called data.txt on purpose: it must open as a zip whatever its extension.
    auto zip = make_zip_with_tool(dir, "data.txt", {{"COI.fas", ">a\nAC\n"}, {"sub/16S.fas", ">b\nGG\n"}});
    ZipPath root(zip);
    EXPECT_TRUE(root.is_dir());
    EXPECT_FALSE(root.is_file());

    auto coi = root / "COI.fas";
    EXPECT_TRUE(coi.is_file());
    EXPECT_TRUE(coi.exists());
    EXPECT_EQ(coi.name(), "COI.fas");
    EXPECT_EQ(coi.stem(), "COI");
    EXPECT_EQ(coi.read_text(), ">a\nAC\n");
    EXPECT_EQ(coi.display(), (zip / "COI.fas").string());

    auto sub = root / "sub";
    EXPECT_TRUE(sub.is_dir());
    EXPECT_FALSE(sub.is_file());
    EXPECT_EQ(names(sub.iterdir()), std::vector<std::string>{"16S.fas"});
    EXPECT_EQ((sub / "16S.fas").read_text(), ">b\nGG\n");
    EXPECT_FALSE((root / "nothing").exists());
    EXPECT_THROW((root / "nothing").read_text(), OSError);

    // The order of entries is up to the zip program, so the names are sorted before they are
    // compared.
    auto children = names(root.iterdir());
    std::sort(children.begin(), children.end());
    EXPECT_EQ(children, (std::vector<std::string>{"COI.fas", "sub"}));
}

TEST(ZipPath, EqualityNeedsTheSameArchiveAndOrderingUsesTheEntryNameAlone) {
    testing::TempDir dir;
    auto zip = make_zip_with_tool(dir, "a.zip", {{"x", "1"}, {"y", "2"}});
    ZipPath first(zip);
    ZipPath second(zip);  // the same file opened again is another archive object
    // Both sides come from the same ZipPath and so share one archive object; the next line has the
    // same entry name but another archive object, and is unequal.
    EXPECT_EQ(first / "x", first / "x");
    EXPECT_FALSE(first / "x" == second / "x");
    EXPECT_TRUE(second / "x" < first / "y");
    EXPECT_FALSE(first / "y" < second / "x");
}

TEST(ZipPath, WritesStoredEntriesDated1980AndAppends) {
    testing::TempDir dir;
    auto target = dir / "out.zip";
    {
        // Leaving each block releases the archive before the next step opens the same file.
        auto archive = ZipArchive::open(target, ZipArchive::Mode::Write);
        auto out = ZipPath(archive, "COI.fas").open_write();
        out->write(">s1\nACGT\n");
        out->close();
        archive->close();
    }
    {
        auto archive = ZipArchive::open(target, ZipArchive::Mode::Append);
        auto out = (ZipPath(archive) / "16S.fas").open_write();
        out->write(">s1\nGG\n");
        out->close();
        archive->close();
    }
    ZipPath root(target);
    // No sorting here: entries must come back in the order written, with the appended one last.
    EXPECT_EQ(names(root.iterdir()), (std::vector<std::string>{"COI.fas", "16S.fas"}));
    EXPECT_EQ((root / "16S.fas").read_text(), ">s1\nGG\n");

    int error = 0;
    // Opening with libzip directly shows the stored method and date as they are in the file,
    // independent of our own reader.
    zip_t* z = zip_open(target.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr);
    for (zip_uint64_t i = 0; i < 2; ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(z, i, 0, &st), 0);
        EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
        // Zip dates carry no time zone and libzip turns them into a time_t as local time, so
        // localtime gives back the stored day. Months count from 0, so tm_mon 0 is January.
        struct tm local = *std::localtime(&st.mtime);
        EXPECT_EQ(local.tm_year + 1900, 1980);
        EXPECT_EQ(local.tm_mon, 0);
        EXPECT_EQ(local.tm_mday, 1);
    }
    zip_close(z);
    // Other tools read it too.
    std::string command = "unzip -tq '" + target.string() + "' >/dev/null";
    // The -t option makes unzip read each entry and compare its checksum; exit status 0 means that
    // all matched.
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(ZipPath, AnArchiveWithoutEntriesIsStillAValidFile) {
    testing::TempDir dir;
    auto target = dir / "empty.zip";
    ZipArchive::open(target, ZipArchive::Mode::Write)->close();
    // Closing must create the file even though no entry was ever added.
    ASSERT_TRUE(fs::exists(target));
    EXPECT_TRUE(ZipPath(target).iterdir().empty());
}

TEST(ZipPath, AnUnfinishedEntryIsNotAdded) {
    testing::TempDir dir;
    auto target = dir / "out.zip";
    auto archive = ZipArchive::open(target, ZipArchive::Mode::Write);
    {
        // The block ends before the archive is closed, so the unfinished writer is already
        // destroyed when the archive is put together.
        auto out = ZipPath(archive, "kept.fas").open_write();
        out->write(">a\nA\n");
        out->close();
        auto dropped = ZipPath(archive, "dropped.fas").open_write();
        dropped->write(">b\nC\n");  // destroyed without close()
    }
    archive->close();
    EXPECT_EQ(names(ZipPath(target).iterdir()), std::vector<std::string>{"kept.fas"});
}

TEST(ZipPath, BrokenArchiveFailsWithItsPath) {
    testing::TempDir dir;
    auto zip = make_zip_with_tool(dir, "broken.zip", {{"COI.fas", std::string(5000, 'A')}});
    std::string bytes = testing::read_file(zip);
    // Damage the central directory while keeping the end record intact.
    auto cd = bytes.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(cd, std::string::npos);
    // Overwriting one byte of the signature leaves the length as it was, so the offsets in the end
    // record still point to the right place and the damage is found only on reading the directory.
    bytes[cd + 2] = 'X';
    testing::write_file(zip, bytes);
    try {
        // The constructor has to throw; a fault noticed only on the first read would reach the
        // FAIL below.
        ZipPath broken(zip);
        FAIL() << "opened a broken archive";
    } catch (const OSError& e) {
        EXPECT_NE(std::string(e.what()).find(zip.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace loomset
