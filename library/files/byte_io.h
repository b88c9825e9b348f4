#pragma once
// Buffered byte readers and writers over files and zip entries. Text is handled as bytes:
// nothing is decoded, so bytes that are not valid UTF-8 pass through unchanged.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace loomset {

class ByteReader {
public:
    virtual ~ByteReader() = default;
    // Reads up to `size` bytes into `buffer`; returns 0 at the end. Errors are OSError.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // Reads everything that is left.
    std::string read_all();
};

// Splits a byte stream into lines, accepting LF, CR LF and CR line ends. Lines are handed
// out without their line end.
class LineReader {
public:
    explicit LineReader(std::unique_ptr<ByteReader> reader, std::size_t buffer_size = 1 << 20);
    // Over bytes held elsewhere, which must outlive the reader: its lines point into them.
    explicit LineReader(std::string_view data);
    ~LineReader();
    LineReader(LineReader&&) noexcept = default;
    LineReader& operator=(LineReader&&) noexcept = default;
    // Next line into `line`; false at the end of the data. `line` stays valid until the
    // next call.
    bool next(std::string_view& line);
    // 1-based number of the line last returned.
    std::size_t line_number() const { return line_number_; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    bool fill();
    std::size_t find_lf();
    std::unique_ptr<ByteReader> reader_;
    // Not zero-filled, and recycled between the readers of one thread: a folder of a
    // thousand small files would otherwise clear a fresh megabyte for each of them.
    std::unique_ptr<char[]> buffer_;
    const char* data_ = nullptr;  // the buffer, or the bytes held elsewhere
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::size_t lf_ = kNone;   // position of the next line feed, when known
    std::size_t scanned_ = 0;  // everything before this was searched without finding one
    std::size_t line_number_ = 0;
    bool eof_ = false;
    bool pending_cr_ = false;
    bool may_have_cr_ = true;
};

class ByteWriter {
public:
    virtual ~ByteWriter() = default;
    virtual void write(std::string_view bytes) = 0;
    // Writes bytes that the caller keeps alive and unchanged until close(): a writer may
    // send them from where they are instead of copying them first.
    virtual void write_kept(std::string_view bytes) { write(bytes); }
    // Flushes and commits; errors (a full disk) are OSError naming the path. A writer
    // destroyed without close() discards or leaves incomplete what it wrote.
    virtual void close() = 0;
};

}  // namespace loomset
