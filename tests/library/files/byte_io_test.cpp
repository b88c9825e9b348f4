/*
 * Checks line splitting, whole-file reading and file writing at the byte level, with results
 * compared against strings held in memory. ChunkedReader feeds LineReader through lines_of, so one
 * input can be split under many pairs of read size and buffer size. The FileBytes and FileIO tests
 * use real files in a temporary folder, and some also use entries of a zip archive. A writer is
 * closed before its file is read back, and an archive after the entries written to it, because
 * close is the step that finishes the output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/files/byte_io.h"
#include "library/files/file_bytes.h"
#include "library/files/path_like.h"
#include "library/util/error.h"
#include "support/test_support.h"

namespace loomset {
namespace {

// Hands out its data in small, uneven pieces so line ends fall across buffer refills.
class ChunkedReader : public ByteReader {
public:
    ChunkedReader(std::string data, std::size_t chunk) : data_(std::move(data)), chunk_(chunk) {}
    std::size_t read(char* buffer, std::size_t size) override {
        // The smallest of three limits wins: the room offered, the chunk size and what is left.
        // Once pos_ reaches the end, the third is 0, so the call returns 0 and signals the end of
        // the data. A chunk of 0 would look like that end from the first call on.
        std::size_t n = std::min({size, chunk_, data_.size() - pos_});
        data_.copy(buffer, n, pos_);
        pos_ += n;
        return n;
    }

private:
    std::string data_;
    std::size_t chunk_;
    std::size_t pos_ = 0;
};

// Each line is copied into a string at once, because the view from next is only known to hold
// until the following call, which may refill the buffer.
std::vector<std::string> lines_of(const std::string& data, std::size_t chunk, std::size_t buffer) {
    LineReader reader(std::make_unique<ChunkedReader>(data, chunk), buffer);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line))
        lines.emplace_back(line);
    return lines;
}

struct LineCase {
    std::string data;
    std::vector<std::string> lines;
};

TEST(LineReader, AcceptsEveryLineEndWhereverTheBufferBreaks) {
    // CR LF counts as one line end but LF CR as two, which is why "b\n\rc" has an empty line
    // between b and c. A line end that closes the data adds no empty line after it, so "\n" gives
    // one empty line and "" gives none.
    const std::vector<LineCase> cases = {
        {"a\nbb\nccc\n", {"a", "bb", "ccc"}},
        {"a\r\nbb\r\nccc", {"a", "bb", "ccc"}},
        {"a\rbb\rccc\r", {"a", "bb", "ccc"}},
        {"a\r\n\r\nb\n\rc", {"a", "", "b", "", "c"}},
        {"", {}},
        {"\n", {""}},
        {"no line end", {"no line end"}},
        {std::string("nul\0byte\n\xff\xfe", 11), {std::string("nul\0byte", 8), "\xff\xfe"}},
    };
    for (const auto& c : cases) {
        // Over bytes held elsewhere: the same lines, pointing into those bytes.
        LineReader held(c.data);
        std::vector<std::string> lines;
        std::string_view line;
        while (held.next(line)) {
            lines.emplace_back(line);
            // An empty line has no byte to point at, so its data pointer is not held to the range.
            if (!line.empty()) {
                EXPECT_TRUE(line.data() >= c.data.data() && line.data() < c.data.data() + c.data.size());
            }
        }
        EXPECT_EQ(lines, c.lines) << "held bytes, data " << c.data;
        // With chunk 1 the CR and LF of a pair arrive in separate reads, so the reader has to
        // remember the CR across a refill. A chunk of 1000 delivers each of these inputs in one
        // read if the buffer has room.
        for (std::size_t chunk : {1, 2, 3, 7, 1000}) {
            for (std::size_t buffer : {16, 64, 4096}) {
                EXPECT_EQ(lines_of(c.data, chunk, buffer), c.lines)
                    << "chunk " << chunk << " buffer " << buffer << " data " << c.data;
            }
        }
    }
}

TEST(LineReader, LineLongerThanTheBufferIsKeptWhole) {
    std::string longline(100000, 'A');
    auto lines = lines_of(">x\n" + longline + "\n>y\r" + longline, 4096, 16);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], longline);
    EXPECT_EQ(lines[3], longline);
}

TEST(LineReader, RecycledBufferShowsNothingOfTheLastFile) {
    // Readers of one thread reuse a buffer; the second must not see the first one's bytes.
    EXPECT_EQ(lines_of(std::string(3000, 'A') + "\nBBBB\n", 4096, 4096).size(), 2u);
    // These inputs are far shorter than the 3000 bytes read before, so an end position left over
    // from the earlier reader would show up as extra or longer lines.
    EXPECT_EQ(lines_of("x\ny", 4096, 4096), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(lines_of("", 4096, 4096), (std::vector<std::string>{}));
    EXPECT_EQ(lines_of("z", 1, 4096), (std::vector<std::string>{"z"}));
}

TEST(LineReader, CountsLines) {
    LineReader reader(std::make_unique<ChunkedReader>("a\r\nb\rc\n", 2), 16);
    std::string_view line;
    ASSERT_TRUE(reader.next(line));
    ASSERT_TRUE(reader.next(line));
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "c");
    EXPECT_EQ(reader.line_number(), 3u);
    EXPECT_FALSE(reader.next(line));
}

TEST(FileBytes, HoldsTheWholeContentOfFilesAndZipEntries) {
    testing::TempDir dir;
    std::string binary;
    // 7 shares no factor with 256, so the values run through all 256 bytes, including NUL, CR and
    // LF, before they repeat.
    for (int i = 0; i < 300000; ++i)
        binary += static_cast<char>(i * 7 % 256);
    auto archive = ZipArchive::open(dir / "a.zip", ZipArchive::Mode::Write);
    // The size of the data names both the file and the entry, so the four sizes 0, 1, 5 and 300000
    // must stay distinct.
    for (const std::string& data : {std::string(), std::string("x"), std::string("a\0b\r\n", 5), binary}) {
        auto path = dir / ("f" + std::to_string(data.size()));
        auto out = open_write(PathLike(path));
        out->write(data);
        out->close();
        EXPECT_EQ(read_file_bytes(PathLike(path))->bytes(), data) << data.size() << " bytes";
        auto entry = open_write(PathLike(ZipPath(archive, path.filename().string())));
        entry->write(data);
        entry->close();
    }
    archive->close();
    // Here the archive is opened afresh from disk, which works only after the close above.
    EXPECT_EQ(read_file_bytes(PathLike(ZipPath(dir / "a.zip") / "f300000"))->bytes(), binary);
    EXPECT_EQ(read_file_bytes(PathLike(ZipPath(dir / "a.zip") / "f0"))->bytes(), "");
}

TEST(FileBytes, ErrorsAreThoseOfOpening) {
    testing::TempDir dir;
    // One path does not exist and the other is a folder. Both must end in an OSError whose text
    // holds the path.
    for (const std::filesystem::path& path : {dir / "vanished.fas", dir.path()}) {
        try {
            read_file_bytes(PathLike(path));
            ADD_FAILURE() << path;
        } catch (const OSError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
}

TEST(FileIO, WritesAndReadsBytesUnchanged) {
    testing::TempDir dir;
    std::string data;
    for (int i = 0; i < 3000000; ++i)
        data.push_back(static_cast<char>(i * 7 % 256));
    auto out = open_write(PathLike(dir / "blob"));
    out->write(data.substr(0, 10));
    out->write(data.substr(10));
    out->close();
    EXPECT_EQ(open_read(PathLike(dir / "blob"))->read_all(), data);
}

TEST(FileIO, WritingReplacesWhatTheFileHeld) {
    testing::TempDir dir;
    for (const std::string& before : {std::string(), std::string("ACGT"), std::string(100000, 'N')}) {
        auto path = dir / "blob";
        {
            // The inner scope destroys the first writer before the same path is opened again.
            auto out = open_write(PathLike(path));
            out->write(before);
            out->close();
        }
        auto out = open_write(PathLike(path));
        out->write("AC");
        out->close();
        EXPECT_EQ(open_read(PathLike(path))->read_all(), "AC") << before.size() << " bytes before";
    }
}

TEST(FileIO, KeptPiecesInterleaveWithCopiedOnesInOrder) {
    // Kept pieces are sent from where they are, copied ones through the buffer; the file
    // must hold them in call order whatever their sizes and however many there are.
    testing::TempDir dir;
    std::vector<std::string> kept;
    // Each piece is filled with its own letter, from 'a' to 'h', so a piece that is lost or out of
    // place changes the content and not just the length.
    for (std::size_t size : {0, 1, 255, 256, 1000, 5000, 1 << 20, 3 << 20})
        kept.push_back(std::string(size, static_cast<char>('a' + kept.size())));
    auto out = open_write(PathLike(dir / "blob"));
    std::string expected;
    out->write(std::string_view());  // empty, without data
    out->write_kept(std::string_view());
    for (int round = 0; round < 3000; ++round) {
        // Modulo 6 picks the sizes from 0 to 5000; the two of a megabyte and more come in the loop
        // further down.
        const std::string& piece = kept[static_cast<std::size_t>(round) % 6];  // small ones, often
        // The vector is not touched again before close, so the bytes of a kept piece stay valid
        // and in place until they are sent.
        out->write_kept(piece);
        std::string copied =
            std::to_string(round) + std::string(static_cast<std::size_t>(round) / 100, '.') + "\n";
        out->write(copied);
        copied.assign(copied.size(), '#');  // the writer must have taken its own copy
        expected +=
            piece + std::to_string(round) + std::string(static_cast<std::size_t>(round) / 100, '.') + "\n";
    }
    for (const auto& piece : kept) {
        out->write_kept(piece);
        // This temporary string dies at the end of the statement, so its 600000 bytes must have
        // been copied or written by then.
        out->write(std::string(600000, 'z'));
        expected += piece + std::string(600000, 'z');
    }
    out->close();
    const std::string written = open_read(PathLike(dir / "blob"))->read_all();
    // EXPECT_TRUE on the comparison keeps a failure from printing megabytes of content; the two
    // sizes are shown instead.
    EXPECT_TRUE(written == expected) << written.size() << " bytes written, " << expected.size()
                                     << " expected";
}

TEST(FileIO, ErrorsNameThePath) {
    testing::TempDir dir;
    auto missing = dir / "missing.fas";
    try {
        open_read(PathLike(missing));
        FAIL() << "no error";
    } catch (const OSError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
    // Opening a folder for reading must fail at open_read itself, not at a later read.
    EXPECT_THROW(open_read(PathLike(dir.path())), OSError);
    EXPECT_THROW(open_write(PathLike(dir / "no" / "such" / "folder")), OSError);
}

TEST(FileIO, FullDiskIsReportedOnClose) {
    // On Linux, writes to /dev/full fail with "no space left". The four bytes are accepted by
    // write, so the failure has to surface when close sends them on.
    auto out = open_file_write("/dev/full");
    out->write("ACGT");
    EXPECT_THROW(out->close(), OSError);
}

}  // namespace
}  // namespace loomset
