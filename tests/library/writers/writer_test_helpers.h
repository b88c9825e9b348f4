#pragma once
// Builders and probes shared by the writer tests.

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "library/files/zip_path.h"
#include "library/operators/operator_test_helpers.h"
#include "library/operators/operators.h"
#include "library/util/output.h"
#include "library/writers/writer_registry.h"
#include "support/test_support.h"

namespace loomset::testing {

// Collects everything printed while it is installed.
class WriterOutputLog : public OutputSink {
public:
    void write(std::string_view text) override { text_ += text; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Captures printed output for the lifetime of the object.
struct PrintCapture {
    std::shared_ptr<WriterOutputLog> sink = std::make_shared<WriterOutputLog>();
    Redirect guard{sink};
    const std::string& text() const { return sink->text(); }
};

// A fresh writer of that kind with some parameters changed.
inline std::unique_ptr<FileWriter> writer_with(
    FileType type, FileFormat format, const std::vector<std::pair<std::string, Value>>& values = {}) {
    auto writer = get_writer(type, format);
    for (const auto& [key, value] : values)
        writer->set(key, value);
    return writer;
}

// Writes `genes` with the writer to `path` (silencing the collector's lines).
inline void write_genes(FileWriter& writer, std::vector<GeneSeries> genes,
                        const std::filesystem::path& path) {
    PrintCapture quiet;
    writer(GeneStream(std::move(genes)), path);
}

// Entry names of a zip archive, in archive order, and the text of each.
inline std::vector<std::string> zip_entries(const std::filesystem::path& path) {
    return ZipPath(path).archive()->entry_names();
}
inline std::string zip_text(const std::filesystem::path& path, const std::string& entry) {
    return (ZipPath(path) / entry).read_text();
}

// File names in a folder, sorted.
inline std::vector<std::string> folder_names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// (seqid, text) pairs of a gene, in order.
inline std::vector<std::pair<std::string, std::string>> entries_of(const GeneSeries& gene) {
    std::vector<std::pair<std::string, std::string>> out;
    const Series& column = gene.column();
    for (std::size_t row = 0; row < column.size(); ++row)
        out.emplace_back(key_text(column.key(row)), std::string(column.text(row)));
    return out;
}

// A gene with a frame.
inline GeneSeries framed(GeneSeries gene, int frame) {
    gene.reading_frame = frame;
    return gene;
}

}  // namespace loomset::testing
