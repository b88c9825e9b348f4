#include "library/files/file_bytes.h"

#include <cstring>
#include <string>

namespace loomset {

namespace {

class TextBytes : public FileBytes {
public:
    explicit TextBytes(std::string data) : data_(std::move(data)) { bytes_ = data_; }

private:
    std::string data_;
};

// Read in one piece where the size is known, so nothing is cleared or copied on the way.
class BufferBytes : public FileBytes {
public:
    BufferBytes(std::unique_ptr<char[]> data, std::size_t size) : data_(std::move(data)) {
        bytes_ = std::string_view(data_.get(), size);
    }

private:
    std::unique_ptr<char[]> data_;
};

}  // namespace

std::shared_ptr<const FileBytes> read_file_bytes(const PathLike& path) {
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
    auto data = std::make_unique_for_overwrite<char[]>(expected + 1);
    std::size_t size = 0;
    while (size <= expected) {
        std::size_t got = reader->read(data.get() + size, expected + 1 - size);
        if (got == 0) return std::make_shared<BufferBytes>(std::move(data), size);
        size += got;
    }
    std::string all(data.get(), size);
    all += reader->read_all();
    return std::make_shared<TextBytes>(std::move(all));
}

}  // namespace loomset
