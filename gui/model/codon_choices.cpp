/*
 * Keeps the codon subsetting chosen for each marker and converts it for the dialog, the table rows
 * and the export. CodonChoices::sync() has to run after the markers change: it rebuilds the map,
 * keyed by the name as read, and returns rows that share their CodonChoice objects with it, so an
 * edit made through a row shows in metas() and find(). shared_values() fills the dialog from a
 * selection, and apply_values() writes the dialog's values back to one choice.
 */
#include "gui/model/codon_choices.h"

#include <algorithm>

namespace loomset::gui::model {

const char* codon_naming_text(CodonNaming naming) {
    switch (naming) {
        case CodonNaming::Default:
            return "Default";
        case CodonNaming::Custom:
            return "Custom";
        case CodonNaming::None:
            break;
    }
    return "";
}

std::vector<std::pair<ReadingFrame, std::string>> reading_frame_choices() {
    std::vector<std::pair<ReadingFrame, std::string>> choices;
    for (auto frame : kSixFrames)
        choices.emplace_back(frame, text_form(frame));
    return choices;
}

void CodonChoice::clear() {
    split = false;
    naming = CodonNaming::None;
    frame = ReadingFrame::P1;
    code = GeneticCode::Unknown;
    names = default_codon_names();
}

// Does nothing to a choice that is already split, so its frame, code and names survive a repeated
// call. The names are not touched here; clear() has already put the defaults back when a split is
// undone.
void CodonChoice::subset() {
    if (split) return;
    split = true;
    naming = CodonNaming::Default;
    frame = ReadingFrame::P1;
    code = GeneticCode::Unknown;
}

void CodonChoice::toggle() {
    if (split)
        clear();
    else
        subset();
}

// An empty entry takes the default of its position. The naming is judged after that filling, so
// all-empty input, or the defaults typed in by hand, counts as Default, and one differing name
// makes it Custom.
void CodonChoice::set_names(const CodonNames& given) {
    const auto& defaults = default_codon_names();
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = given[i].empty() ? defaults[i] : given[i];
    naming = names == defaults ? CodonNaming::Default : CodonNaming::Custom;
}

// Only Default changes the names; any other value leaves them as they are.
void CodonChoice::set_naming(CodonNaming value) {
    if (value == CodonNaming::Default) names = default_codon_names();
    naming = value;
}

// Each value is taken over only when all the choices agree on it; otherwise the field keeps the
// initial value of CodonDialogValues. Names are compared position by position, so two choices that
// differ in the first name still share the others.
CodonDialogValues shared_values(const std::vector<const CodonChoice*>& choices) {
    CodonDialogValues values;
    if (choices.empty()) return values;
    const auto& first = *choices.front();
    auto all = [&](auto same) {
        return std::all_of(choices.begin(), choices.end(), [&](const CodonChoice* c) { return same(*c); });
    };
    if (all([&](const CodonChoice& c) { return c.split == first.split; })) values.split = first.split;
    if (all([&](const CodonChoice& c) { return c.code == first.code; })) values.code = first.code;
    if (all([&](const CodonChoice& c) { return c.frame == first.frame; })) values.frame = first.frame;
    for (std::size_t i = 0; i < values.names.size(); ++i)
        if (all([&](const CodonChoice& c) { return c.names[i] == first.names[i]; }))
            values.names[i] = first.names[i];
    return values;
}

void apply_values(CodonChoice& choice, const CodonDialogValues& values) {
    if (!values.split) {
        choice.clear();
        return;
    }
    // Must come before the assignments: on a choice not yet split it resets the frame and code,
    // and would undo them if called later.
    choice.subset();
    choice.code = values.code;
    choice.frame = values.frame;
    choice.set_names(values.names);
}

std::vector<CodonRow> CodonChoices::sync(const Charsets& charsets) {
    std::map<std::string, std::shared_ptr<CodonChoice>> kept;
    std::vector<CodonRow> rows;
    for (const auto& [name, charset] : charsets) {
        // A deleted marker gets no row and does not enter `kept`, so its choice is forgotten:
        // restored later, it starts with a new one.
        if (!charset->translation) {
            charset->split = false;
            continue;
        }
        auto it = choices_.find(charset->name);
        auto choice = it != choices_.end() ? it->second : std::make_shared<CodonChoice>();
        // The marker's flag is a copy of the choice's, brought up to date here; a choice edited
        // afterwards reaches it at the next sync().
        charset->split = choice->split;
        kept.emplace(charset->name, choice);
        rows.push_back({charset, std::move(choice)});
    }
    choices_ = std::move(kept);
    return rows;
}

CodonMetas CodonChoices::metas() const {
    CodonMetas metas;
    // Markers without a split are left out, so being in the result means being split.
    for (const auto& [name, choice] : choices_)
        if (choice->split) metas.emplace(name, CodonMeta{choice->code, choice->frame, choice->names});
    return metas;
}

std::shared_ptr<const CodonChoice> CodonChoices::find(const std::string& name) const {
    auto it = choices_.find(name);
    return it == choices_.end() ? nullptr : it->second;
}

// Gives pending names, sorted for display, while the predicate receives the whole marker. Without
// a predicate the result is empty.
std::vector<std::string> trimmed_subsets(const std::vector<CodonRow>& rows,
                                         const std::function<bool(const Charset&)>& trimmed) {
    std::vector<std::string> names;
    if (!trimmed) return names;
    for (const auto& row : rows)
        if (row.choice->split && trimmed(*row.charset)) names.push_back(row.charset->display_name());
    std::sort(names.begin(), names.end());
    return names;
}

std::string trim_warning(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    std::string list;
    // The separator goes before every name but the first: "a" and "b" give "a, b".
    for (const auto& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return "Trimming removed columns from " + list +
           ", so their codon positions may no longer be in frame. Check the reading frames, or clear "
           "their subsetting.";
}

}  // namespace loomset::gui::model
