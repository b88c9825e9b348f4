#include "library/files/byte_io.h"

#include <cstring>

namespace loomset {

std::string ByteReader::read_all() {
    std::string data;
    // Small to begin with: each step clears the room it adds, and most entries are small.
    std::size_t chunk = 1 << 12;
    for (;;) {
        std::size_t old = data.size();
        data.resize(old + chunk);
        std::size_t got = read(data.data() + old, chunk);
        data.resize(old + got);
        if (got == 0) break;
        if (chunk < (std::size_t{1} << 24)) chunk *= 2;
    }
    return data;
}

namespace {

// The buffer of the last LineReader this thread destroyed, kept for the next one.
struct SpareBuffer {
    std::unique_ptr<char[]> data;
    std::size_t capacity = 0;
};
thread_local SpareBuffer spare;

}  // namespace

LineReader::LineReader(std::unique_ptr<ByteReader> reader, std::size_t buffer_size)
    : reader_(std::move(reader)) {
    std::size_t wanted = buffer_size < 16 ? 16 : buffer_size;
    if (spare.data && spare.capacity >= wanted && spare.capacity <= 4 * wanted) {
        buffer_ = std::move(spare.data);
        capacity_ = spare.capacity;
        spare.capacity = 0;
    } else {
        buffer_ = std::make_unique_for_overwrite<char[]>(wanted);
        capacity_ = wanted;
    }
    data_ = buffer_.get();
}

LineReader::LineReader(std::string_view data)
    // Everything is there from the start, so fill() never runs.
    : data_(data.empty() ? "" : data.data()),
      capacity_(data.size()),
      end_(data.size()),
      eof_(true),
      // Most files have no CR at all: one look saves a search in every line.
      may_have_cr_(std::memchr(data_, '\r', end_) != nullptr) {}

LineReader::~LineReader() {
    if (buffer_ && capacity_ >= spare.capacity) {
        spare.data = std::move(buffer_);
        spare.capacity = capacity_;
    }
}

bool LineReader::fill() {
    if (eof_) return false;
    if (begin_ > 0) {
        // Keep the unfinished line at the front of the buffer.
        std::memmove(buffer_.get(), data_ + begin_, end_ - begin_);
        end_ -= begin_;
        if (lf_ != kNone) lf_ -= begin_;
        scanned_ = scanned_ > begin_ ? scanned_ - begin_ : 0;
        begin_ = 0;
    }
    if (end_ == capacity_) {  // a line longer than the buffer
        auto wider = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
        std::memcpy(wider.get(), data_, end_);
        buffer_ = std::move(wider);
        data_ = buffer_.get();
        capacity_ *= 2;
    }
    std::size_t got = reader_->read(buffer_.get() + end_, capacity_ - end_);
    if (got == 0) {
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

std::size_t LineReader::find_lf() {
    // The next line feed is remembered, so files with CR-only line ends stay linear.
    if (lf_ != kNone && lf_ >= begin_) return lf_;
    std::size_t from = scanned_ > begin_ ? scanned_ : begin_;
    const void* hit = from < end_ ? std::memchr(data_ + from, '\n', end_ - from) : nullptr;
    if (hit) {
        lf_ = static_cast<std::size_t>(static_cast<const char*>(hit) - data_);
        return lf_;
    }
    lf_ = kNone;
    scanned_ = end_;
    return kNone;
}

bool LineReader::next(std::string_view& line) {
    for (;;) {
        if (pending_cr_) {
            // The previous line ended with CR: a following LF belongs to the same line end.
            if (begin_ == end_ && fill()) continue;
            if (begin_ < end_ && data_[begin_] == '\n') ++begin_;
            pending_cr_ = false;
        }
        const char* start = data_ + begin_;
        std::size_t lf = find_lf();
        std::size_t limit = (lf == kNone ? end_ : lf) - begin_;
        if (const void* cr = may_have_cr_ ? std::memchr(start, '\r', limit) : nullptr) {
            std::size_t length = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
            line = std::string_view(start, length);
            begin_ += length + 1;
            pending_cr_ = true;
            ++line_number_;
            return true;
        }
        if (lf != kNone) {
            line = std::string_view(start, limit);
            begin_ += limit + 1;
            ++line_number_;
            return true;
        }
        if (eof_ || !fill()) {
            if (begin_ == end_) return false;
            line = std::string_view(data_ + begin_, end_ - begin_);
            begin_ = end_;
            ++line_number_;
            return true;
        }
    }
}

}  // namespace loomset
