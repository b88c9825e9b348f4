#pragma once
// The base of every writer: turns a stream of genes into a file, a folder or a zip
// archive, after piping it through a list of filters that make the data fit the format.
//
// A new writer's filter list holds one entry, the writer's own filter(); callers may append
// to the list or replace it (the diagnostics wrap their own operators around own_filter()).
// Invoking the writer applies the list exactly once and writes. The output is written
// beside the destination under a hidden name and moved into place only when complete, so
// a failure leaves the destination as it was.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/files/file_types.h"
#include "library/model/configurable.h"
#include "library/model/gene_stream.h"
#include "library/writers/writer_params.h"

namespace loomset {

class FileWriter : public ConfigurableCallable {
public:
    using Filter = std::function<GeneStream(GeneStream)>;

    LOOMSET_PARAMS(FileWriter, ConfigurableCallable, writer_params::text_case(), writer_params::padding(),
                   writer_params::translate_missing(), writer_params::translate_gap(),
                   writer_params::sanitize())

    FileWriter();
    // The filter list refers to this writer, so a writer is neither copied nor moved.
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Container and format under which the writer is registered.
    virtual FileType type() const = 0;
    virtual FileFormat format() const = 0;

    // Applies the filters once and writes the output at `path` (a file, folder or archive
    // name with its extension; nothing is added).
    void operator()(GeneStream stream, const std::filesystem::path& path);

    std::vector<Filter> filters;
    // A stream that yields no gene after the filters is refused (FormatError) rather than
    // written as an empty output. Working files, where an input may have no marker to pass
    // on, may turn this off.
    bool require_markers = true;
    // An entry for the filter list that runs this writer's own filter().
    Filter own_filter();
    // The stream passed through every entry of `filters`, in list order.
    GeneStream apply_filters(GeneStream stream) const;
    // The writer's own chain: validation, missing and gap translation, case, and name
    // sanitising; subclasses extend it, base steps first.
    virtual GeneStream filter(GeneStream stream) const;

protected:
    // Writes the filtered stream to `path`, which the caller has prepared as a fresh file
    // (File, ZipArchive) or an empty folder (Directory).
    virtual void write_filtered(GeneStream stream, const std::filesystem::path& path) = 0;

    // Parameter values as the chains use them.
    std::string text(std::string_view key) const { return get(key).as_text(); }
    bool flag(std::string_view key) const { return get(key).as_bool(); }
    // Sets the values a writer class starts with (a later update() restores the declared
    // defaults).
    void set_construction_values(std::string_view missing, std::string_view gap,
                                 std::string_view padding_value);
    // Notes the markers the padding step after it will lengthen because their sequences differ
    // in length (empty and absent ones aside: filling those is missing data, not padding), so
    // that the write ends with one warning naming them. Nothing is noted without padding.
    GeneStream noting_padding(GeneStream stream) const;
    // The frame-adjusting steps shared by the NEXUS and container writers: reverse-strand
    // genes turned forward, then frames 2 and 3 padded to whole codons with the missing
    // character, else the padding, else one the operator picks.
    GeneStream adjust_reading_frames(GeneStream stream) const;

private:
    // Markers noted by noting_padding() during the current write, in stream order.
    std::shared_ptr<std::vector<std::string>> padded_ = std::make_shared<std::vector<std::string>>();
};

// The warning naming markers whose sequences were padded to one length.
std::string padding_warning(const std::vector<std::string>& markers);

}  // namespace loomset
