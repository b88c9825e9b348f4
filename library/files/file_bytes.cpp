#include "library/files/file_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace loomset {

namespace {

class TextBytes : public FileBytes {
public:
    explicit TextBytes(std::string data) : data_(std::move(data)) { bytes_ = data_; }

private:
    std::string data_;
};

// An entry of an archive held in memory, shared with the archive.
class SharedBytes : public FileBytes {
public:
    explicit SharedBytes(std::shared_ptr<const std::string> data) : data_(std::move(data)) {
        bytes_ = *data_;
    }

private:
    std::shared_ptr<const std::string> data_;
};

// Read in one piece where the size is known, so nothing is cleared or copied on the way. A
// large file gets memory of its own from the system, whose pages can go back one by one.
class BufferBytes : public FileBytes {
public:
    explicit BufferBytes(std::size_t capacity) : capacity_(capacity) {
        if (capacity >= kMappedFrom) {
            // Every page is about to be filled: have them all at once rather than one fault
            // at a time.
            void* memory = mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            if (memory == MAP_FAILED) throw std::bad_alloc();
            data_ = static_cast<char*>(memory);
        } else {
            heap_ = std::make_unique_for_overwrite<char[]>(capacity);
            data_ = heap_.get();
        }
    }
    BufferBytes(const BufferBytes&) = delete;
    BufferBytes& operator=(const BufferBytes&) = delete;
    ~BufferBytes() override {
        if (mapped()) munmap(data_, capacity_);
    }

    char* data() { return data_; }
    void set_size(std::size_t size) { bytes_ = std::string_view(data_, size); }

    void release(std::size_t from, std::size_t to) const override {
        if (!mapped()) return;
        static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t first = (std::max(from, released_) + page - 1) / page * page;
        const std::size_t last = std::min(to, bytes_.size()) / page * page;
        if (first >= last) return;
        // Advice only: where it fails, the memory stays until the file is let go.
        madvise(data_ + first, last - first, MADV_DONTNEED);
        released_ = last;
    }

private:
    static constexpr std::size_t kMappedFrom = std::size_t{1} << 20;

    bool mapped() const { return !heap_; }

    std::size_t capacity_;
    char* data_ = nullptr;
    std::unique_ptr<char[]> heap_;      // small files; a large one is mapped
    mutable std::size_t released_ = 0;  // every whole page before it has gone back
};

}  // namespace

std::shared_ptr<const FileBytes> read_file_bytes(const PathLike& path) {
    if (const auto* entry = std::get_if<ZipPath>(&path)) {
        if (auto bytes = entry->archive()->entry_bytes(entry->at()))
            return std::make_shared<SharedBytes>(std::move(bytes));
    }
    auto reader = open_read(path);
    std::size_t expected = 0;
    if (const auto* file = std::get_if<std::filesystem::path>(&path)) {
        std::error_code ec;
        auto size = std::filesystem::file_size(*file, ec);
        if (!ec) expected = static_cast<std::size_t>(size);
    }
    if (expected == 0) return std::make_shared<TextBytes>(reader->read_all());
    // One byte more than expected shows a file that grew meanwhile; the rest is then read
    // the slow way.
    auto buffer = std::make_shared<BufferBytes>(expected + 1);
    std::size_t size = 0;
    while (size <= expected) {
        std::size_t got = reader->read(buffer->data() + size, expected + 1 - size);
        if (got == 0) {
            buffer->set_size(size);
            return buffer;
        }
        size += got;
    }
    std::string all(buffer->data(), size);
    all += reader->read_all();
    return std::make_shared<TextBytes>(std::move(all));
}

}  // namespace loomset
