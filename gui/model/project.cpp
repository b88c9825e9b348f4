#include "gui/model/project.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "gui/model/aligned.h"
#include "gui/model/phylo_options.h"
#include "library/writers/file_writer.h"

namespace loomset::gui::model {

std::string_view stage_name(Stage stage) {
    switch (stage) {
        case Stage::Files:
            return "files";
        case Stage::Markers:
            return "markers";
        case Stage::AlignOptions:
            return "align options";
        case Stage::AlignMarks:
            return "align marks";
        case Stage::Aligned:
            return "aligned";
        case Stage::TrimOptions:
            return "trim options";
        case Stage::TrimMarks:
            return "trim marks";
        case Stage::Trimmed:
            return "trimmed";
        case Stage::Codons:
            return "codons";
        case Stage::ExportOptions:
            break;
    }
    return "export options";
}

const std::array<StageRow, kStageCount>& stage_table() {
    using S = Stage;
    static const std::array<StageRow, kStageCount> table{{
        {S::Files, {}},
        // The list of markers is built from the files.
        {S::Markers, {S::Files}},
        {S::AlignOptions, {}},
        {S::AlignMarks, {S::Markers}},
        // Aligned files are kept under the names as read: a rename aligns nothing again, new
        // files or another strategy start over.
        {S::Aligned, {S::Files, S::AlignOptions}},
        {S::TrimOptions, {}},
        {S::TrimMarks, {S::Markers}},
        // A marker is trimmed in its aligned form: a change of the alignment trims anew.
        {S::Trimmed, {S::Files, S::Markers, S::AlignOptions, S::Aligned, S::TrimOptions}},
        {S::Codons, {S::Markers}},
        // Trees are offered while every kept marker is aligned or of one length.
        {S::ExportOptions, {S::Markers, S::Aligned, S::Trimmed}},
    }};
    return table;
}

void Revisions::touch(Stage stage) {
    revisions_[static_cast<std::size_t>(stage)] = ++counter_;
}

bool Revisions::outdated(Stage stage) const {
    const int own = revision(stage);
    for (Stage input : stage_table()[static_cast<std::size_t>(stage)].depends_on)
        if (revision(input) > own) return true;
    return false;
}

void Revisions::clear() {
    revisions_ = filled(-1);
    counter_ = -1;
}

int available_cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1U, std::thread::hardware_concurrency());
}

Project::Project() {
    extras.tree_params = fasttree_param_tree();
    extras.trees = fasttree_params_of(*extras.tree_params);
}

Project::~Project() = default;

bool Project::aligned(const Charset& charset) const {
    return is_aligned(charset, align.skip, align_cache);
}

bool Project::trimmed(const Charset& charset) const {
    return !trim.skip && charset.trimmed && charset.translation && trim_cache.cached(charset.name);
}

void Project::clear() {
    data = Concatenation();
    translation.clear();
    align = {};
    align_cache.reset();
    align_marked.clear();
    trim_cache.reset();
    trim_marked.clear();
    codon_choices.clear();
    codons.clear();
    last_export = {};
    validation = {};
}

}  // namespace loomset::gui::model
