#include "library/files/path_like.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

class FileByteWriter : public ByteWriter {
public:
    explicit FileByteWriter(const fs::path& path) : path_(path) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) throw_os_error(errno, path_);
        buffer_.reserve(kBufferSize);
    }
    ~FileByteWriter() override {
        if (fd_ >= 0) ::close(fd_);
    }
    void write(std::string_view bytes) override {
        if (buffer_.size() + bytes.size() > kBufferSize) {
            flush();
            if (bytes.size() >= kBufferSize) {
                write_fully(bytes);
                return;
            }
        }
        buffer_.append(bytes);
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
    void flush() {
        write_fully(buffer_);
        buffer_.clear();
    }
    void write_fully(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t put = ::write(fd_, bytes.data(), bytes.size());
            if (put < 0) {
                if (errno == EINTR) continue;
                throw_os_error(errno, path_);
            }
            bytes.remove_prefix(static_cast<std::size_t>(put));
        }
    }
    fs::path path_;
    int fd_ = -1;
    std::string buffer_;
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
