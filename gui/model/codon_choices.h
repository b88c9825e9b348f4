#pragma once
// The Codons page's choices per marker: whether the exported character sets subset the marker
// by codon position, with which genetic code, reading frame and subset names. The choices are
// kept by the marker's name as read, so they survive renaming on the Markers page; `metas` is
// what the export applies to the genes before renaming them.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/model/charset.h"
#include "gui/model/file.h"
#include "library/codons/genetic_code.h"
#include "library/codons/reading_frame.h"
#include "library/model/gene_series.h"

namespace loomset::gui::model {

// How the three subset names came about; None while the marker is not subset.
enum class CodonNaming { None, Default, Custom };

// "", "Default" or "Custom".
const char* codon_naming_text(CodonNaming naming);

// The choices of the naming cell, in the order offered.
inline constexpr std::array<CodonNaming, 2> kCodonNamingChoices{CodonNaming::Default, CodonNaming::Custom};

// The six frames, each with its text form ("+2 (starts with 3rd codon position)"), +1 to -3.
std::vector<std::pair<ReadingFrame, std::string>> reading_frame_choices();

// "**" in a name stands for the marker's name.
inline const CodonNames& default_codon_names() {
    return GeneSeries::defaults.codon_names;
}

struct CodonChoice {
    bool split = false;
    GeneticCode code;
    ReadingFrame frame = ReadingFrame::P1;
    CodonNames names = default_codon_names();
    CodonNaming naming = CodonNaming::None;

    // Not subset: +1, Unknown, the default names.
    void clear();
    // Subset with Unknown and +1, the names as they are; nothing when already subset.
    void subset();
    void toggle();
    // A non-empty name is taken, an empty one becomes that position's default; the naming is
    // Default when all three are the defaults, else Custom.
    void set_names(const CodonNames& given);
    // Default also resets the names; Custom changes only the label.
    void set_naming(CodonNaming value);

    bool operator==(const CodonChoice&) const = default;
};

// What the export sets on a subset marker's gene.
struct CodonMeta {
    GeneticCode genetic_code;
    ReadingFrame reading_frame = ReadingFrame::Unknown;
    CodonNames codon_names;

    bool operator==(const CodonMeta&) const = default;
};

// Marker name as read -> its codon metadata; only subset markers have an entry.
using CodonMetas = std::map<std::string, CodonMeta>;

// What the options dialog shows and returns for the selected markers.
struct CodonDialogValues {
    bool split = false;
    GeneticCode code;
    ReadingFrame frame = ReadingFrame::P1;
    CodonNames names = default_codon_names();

    bool operator==(const CodonDialogValues&) const = default;
};

// Each value that all `choices` share; where they differ, the dialog's neutral value (not
// subset, Unknown, +1, the position's default name).
CodonDialogValues shared_values(const std::vector<const CodonChoice*>& choices);
// The dialog's OK: subset with the values, or clear when the box is unchecked.
void apply_values(CodonChoice& choice, const CodonDialogValues& values);

// One marker of the page with its choice.
struct CodonRow {
    std::shared_ptr<Charset> charset;
    std::shared_ptr<CodonChoice> choice;
};

class CodonChoices {
public:
    // Brings the choices in line with the markers: a new marker gets a cleared choice, one
    // marked for deletion or no longer loaded loses its choice (and its `split` flag), every
    // other keeps its choice whatever its pending name. Returns the kept markers, in order.
    std::vector<CodonRow> sync(const Charsets& charsets);

    // Every subset choice, by marker name as read.
    CodonMetas metas() const;
    // The choice kept for `name` (as read), or null.
    std::shared_ptr<const CodonChoice> find(const std::string& name) const;
    std::size_t size() const { return choices_.size(); }
    void clear() { choices_.clear(); }

private:
    std::map<std::string, std::shared_ptr<CodonChoice>> choices_;
};

// Shown names (sorted) of the subset markers that `trimmed` says will be exported trimmed.
std::vector<std::string> trimmed_subsets(const std::vector<CodonRow>& rows,
                                         const std::function<bool(const Charset&)>& trimmed);
// The page's warning about them; empty when there are none.
std::string trim_warning(const std::vector<std::string>& names);

}  // namespace loomset::gui::model
