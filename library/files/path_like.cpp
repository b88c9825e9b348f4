#include "library/files/path_like.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "library/util/error.h"

namespace loomset {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_os_error(int code, const fs::path& path) {
    throw OSError(std::string(std::strerror(code)) + ": '" + path.string() + "'");
}

class FileByteReader : public ByteReader {
public:
    explicit FileByteReader(const fs::path& path) : path_(path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw_os_error(errno, path_);
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd_);
            throw_os_error(EISDIR, path_);
        }
    }
    ~FileByteReader() override {
        if (fd_ >= 0) ::close(fd_);
    }
    std::size_t read(char* buffer, std::size_t size) override {
        for (;;) {
            ssize_t got = ::read(fd_, buffer, size);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) throw_os_error(errno, path_);
        }
    }

private:
    fs::path path_;
    int fd_ = -1;
};

// The buffer of the last file writer this thread destroyed, kept for the next one: a
// per-marker export of many small files would otherwise take a fresh megabyte for each.
thread_local std::unique_ptr<char[]> spare_write_buffer;

// Small writes are copied into a buffer; kept pieces of some size are not copied but
// gathered, in order with the buffered bytes, into one writev() per batch.
class FileByteWriter : public ByteWriter {
public:
    explicit FileByteWriter(const fs::path& path)
        : path_(path),
          buffer_(spare_write_buffer ? std::move(spare_write_buffer)
                                     : std::make_unique_for_overwrite<char[]>(kBufferSize)) {
        // Truncated only when it holds something: ext4 takes truncating a file to zero as a
        // rewrite in place and writes the whole new content out when it is closed. The
        // staged outputs are new, empty files, made safe by the rename that puts them in
        // place (which does that flush itself when it replaces a file).
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) throw_os_error(errno, path_);
        struct stat status {};
        if (::fstat(fd_, &status) != 0 ||
            (S_ISREG(status.st_mode) && status.st_size > 0 && ::ftruncate(fd_, 0) != 0)) {
            int error = errno;
            ::close(fd_);
            fd_ = -1;
            throw_os_error(error, path_);
        }
        pieces_.reserve(kMaxPieces);
    }
    ~FileByteWriter() override {
        if (fd_ >= 0) ::close(fd_);
        if (!spare_write_buffer) spare_write_buffer = std::move(buffer_);
    }
    void write(std::string_view bytes) override {
        if (bytes.empty()) return;  // its data may be null, which memcpy must not get
        if (bytes.size() > kBufferSize - used_ || pieces_.size() == kMaxPieces) flush();
        if (bytes.size() >= kBufferSize) {
            add_piece(bytes.data(), bytes.size());
            flush();
            return;
        }
        char* at = buffer_.get() + used_;
        std::memcpy(at, bytes.data(), bytes.size());
        used_ += bytes.size();
        if (!pieces_.empty() && static_cast<char*>(pieces_.back().iov_base) + pieces_.back().iov_len == at)
            pieces_.back().iov_len += bytes.size();
        else
            add_piece(at, bytes.size());
    }
    void write_kept(std::string_view bytes) override {
        if (bytes.size() < kKeptPiece) {
            write(bytes);
            return;
        }
        add_piece(bytes.data(), bytes.size());
    }
    void close() override {
        if (fd_ < 0) return;
        flush();
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw_os_error(errno, path_);
    }

private:
    static constexpr std::size_t kBufferSize = 1 << 20;
    static constexpr std::size_t kMaxPieces = 1024;  // IOV_MAX on Linux
    static constexpr std::size_t kKeptPiece = 256;   // smaller kept pieces are cheaper to copy
    void add_piece(const char* data, std::size_t size) {
        if (size == 0) return;
        if (pieces_.size() == kMaxPieces) flush();
        pieces_.push_back(iovec{const_cast<char*>(data), size});
    }
    void flush() {
        std::size_t first = 0;
        while (first < pieces_.size()) {
            const int count = static_cast<int>(std::min(pieces_.size() - first, kMaxPieces));
            ssize_t put = ::writev(fd_, pieces_.data() + first, count);
            if (put < 0) {
                if (errno == EINTR) continue;
                throw_os_error(errno, path_);
            }
            auto left = static_cast<std::size_t>(put);
            while (first < pieces_.size() && left >= pieces_[first].iov_len)
                left -= pieces_[first++].iov_len;
            if (left > 0) {
                pieces_[first].iov_base = static_cast<char*>(pieces_[first].iov_base) + left;
                pieces_[first].iov_len -= left;
            }
        }
        pieces_.clear();
        used_ = 0;
    }
    fs::path path_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::vector<iovec> pieces_;
};

}  // namespace

std::unique_ptr<ByteReader> open_file_read(const fs::path& path) {
    return std::make_unique<FileByteReader>(path);
}

std::unique_ptr<ByteWriter> open_file_write(const fs::path& path) {
    return std::make_unique<FileByteWriter>(path);
}

std::string display(const PathLike& path) {
    if (auto* p = std::get_if<fs::path>(&path)) return p->string();
    return std::get<ZipPath>(path).display();
}

std::string path_name(const PathLike& path) {
    if (auto* p = std::get_if<fs::path>(&path)) return p->filename().string();
    return std::get<ZipPath>(path).name();
}

std::string path_stem(const PathLike& path) {
    if (auto* p = std::get_if<fs::path>(&path)) return p->stem().string();
    return std::get<ZipPath>(path).stem();
}

bool path_is_file(const PathLike& path) {
    if (auto* p = std::get_if<fs::path>(&path)) {
        std::error_code ec;
        return fs::is_regular_file(*p, ec);
    }
    return std::get<ZipPath>(path).is_file();
}

std::unique_ptr<ByteReader> open_read(const PathLike& path) {
    if (auto* p = std::get_if<fs::path>(&path)) return open_file_read(*p);
    return std::get<ZipPath>(path).open_read();
}

std::unique_ptr<ByteWriter> open_write(const PathLike& path) {
    if (auto* p = std::get_if<fs::path>(&path)) return open_file_write(*p);
    return std::get<ZipPath>(path).open_write();
}

}  // namespace loomset
