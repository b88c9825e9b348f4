/*
 * Rewrites sample keys and gene names, refusing results that collide. The key operators build a
 * complete new index with one key per old row, in the same order, and put it on a copy of the
 * gene, so the incoming gene is not altered. Collisions of sample keys are looked for within one
 * gene, whereas those of gene names are looked for across calls, through a map the operator keeps.
 * Early returns hand the gene on as it came.
 */
#include "library/operators/names.h"

#include <algorithm>
#include <unordered_map>

#include "library/model/sanitize.h"

namespace loomset {

namespace {

// The unquoted None keeps an absent value distinguishable from the text 'None'.
std::string describe_level(const LevelValue& value) {
    return value ? quote(*value) : std::string("None");
}

// Absent and empty values both count as blank; a key with no levels is blank too, since all_of
// holds for an empty range.
bool is_blank(const SampleKey& key) {
    return std::all_of(key.begin(), key.end(), [](const LevelValue& v) { return !v || v->empty(); });
}

// Refuses the first two rows whose new keys are equal, naming their old keys.
void check_unique(const GeneSeries& gene, const SampleIndex& old_index, const SampleIndex& new_index,
                  std::string_view action) {
    // Hash and Equal look through the pointers, so keys match by content without being copied into
    // the map. The pointers stay valid because new_index does not change during the check.
    struct Hash {
        std::size_t operator()(const SampleKey* key) const noexcept { return SampleKeyHash{}(*key); }
    };
    struct Equal {
        bool operator()(const SampleKey* a, const SampleKey* b) const { return *a == *b; }
    };
    std::unordered_map<const SampleKey*, std::size_t, Hash, Equal> rows;
    rows.reserve(new_index.keys.size());
    for (std::size_t row = 0; row < new_index.keys.size(); ++row) {
        // On a duplicate, emplace leaves the earlier entry in place, so it->second is the first
        // row with that key. The same row numbers are then used on old_index, which is why both
        // indexes must list their rows in the same order.
        auto [it, fresh] = rows.emplace(&new_index.keys[row], row);
        if (fresh) continue;
        throw InvalidGeneSeries(gene, "Samples " + describe_key(old_index.keys[it->second]) + " and " +
                                          describe_key(old_index.keys[row]) + " of gene " +
                                          quote(gene.name()) + " have the same name " +
                                          describe_key(new_index.keys[row]) + " after " +
                                          std::string(action));
    }
}

}  // namespace

std::string describe_key(const SampleKey& key) {
    if (key.size() == 1) return describe_level(key[0]);
    std::string out = "(";
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (i > 0) out += ", ";
        out += describe_level(key[i]);
    }
    return out + ")";
}

std::optional<GeneSeries> OpIndexMerge::call(const GeneSeries& gene) {
    const std::string index = get("index").as_text();
    const std::string glue = get("glue").as_text();
    const SampleIndex& old_index = gene.column().index();
    if (old_index.levels.size() == 1 && old_index.levels[0] == index) return gene;

    SampleIndex merged;
    merged.levels = {index};
    merged.keys.reserve(old_index.keys.size());
    // Only the level's name changes here, so no new collision can arise and the uniqueness check
    // is left to the other branch. Absent values stay absent, whereas a merge turns them into
    // empty text.
    if (old_index.levels.size() == 1) {
        merged.keys = old_index.keys;
    } else {
        for (const auto& key : old_index.keys) {
            std::string text;
            for (std::size_t i = 0; i < key.size(); ++i) {
                // Glue is written even beside an absent value: with "_", the key ('Rana', None,
                // 'a1') becomes "Rana__a1".
                if (i > 0) text += glue;
                if (key[i]) text += *key[i];
            }
            merged.keys.push_back(SampleKey{LevelValue(std::move(text))});
        }
        check_unique(gene, old_index, merged, "merging the key levels");
    }
    GeneSeries copy = gene.copy();
    copy.series = gene.column().with_index(std::move(merged));
    return copy;
}

std::optional<GeneSeries> OpIndexFilter::call(const GeneSeries& gene) {
    const SampleIndex& old_index = gene.column().index();
    auto level = std::find(old_index.levels.begin(), old_index.levels.end(), "seqid");
    if (level == old_index.levels.end())
        throw InvalidGeneSeries(gene, "Gene " + quote(gene.name()) + " has no key level 'seqid'");
    // The search above succeeded, so a single level must be "seqid" itself.
    if (old_index.levels.size() == 1) return gene;

    const auto position = static_cast<std::size_t>(level - old_index.levels.begin());
    SampleIndex kept;
    kept.levels = {"seqid"};
    kept.keys.reserve(old_index.keys.size());
    for (const auto& key : old_index.keys)
        kept.keys.push_back(SampleKey{key[position]});
    // Rows that differed only in a dropped level collide here: ('Rana', 'a1') and ('Rana', 'a2')
    // would both become 'Rana'.
    check_unique(gene, old_index, kept, "dropping the other key levels");
    GeneSeries copy = gene.copy();
    copy.series = gene.column().with_index(std::move(kept));
    return copy;
}

std::optional<GeneSeries> OpSanitizeGeneNames::call(const GeneSeries& gene) {
    const std::string& original = gene.name();
    std::string name = sanitize(original);
    if (name.empty())
        throw InvalidGeneSeries(gene, "Gene " + quote(original) + " has an empty name after sanitising");
    // The first gene to take a name keeps the entry, so a failed insertion yields the original
    // that got there before.
    auto [it, fresh] = given_.emplace(name, original);
    if (!fresh) {
        // An equal original means the same gene name arrived twice; a different one means that
        // sanitising made two names alike.
        if (it->second == original) throw InvalidGeneSeries(gene, "Duplicate gene: '" + original + "'");
        throw InvalidGeneSeries(gene, "Genes " + quote(it->second) + " and " + quote(original) +
                                          " have the same name " + quote(name) + " after sanitising");
    }
    // This shortcut must follow the registration above: an unchanged name is recorded too, so a
    // later gene that sanitises to it is refused.
    if (name == original) return gene;
    GeneSeries copy = gene.copy();
    copy.set_name(std::move(name));
    return copy;
}

std::optional<GeneSeries> OpSanitizeSpeciesNames::call(const GeneSeries& gene) {
    const SampleIndex& old_index = gene.column().index();
    // Names are usually clean already (every marker of a dataset repeats them).
    if (std::all_of(old_index.keys.begin(), old_index.keys.end(), [](const SampleKey& key) {
            // An absent value has nothing to sanitise and does not force a rebuild.
            return std::all_of(key.begin(), key.end(),
                               [](const LevelValue& value) { return !value || is_sanitized(*value); });
        }))
        return gene;
    SampleIndex clean;
    clean.levels = old_index.levels;
    clean.keys.reserve(old_index.keys.size());
    bool changed = false;
    for (const auto& key : old_index.keys) {
        SampleKey& out = clean.keys.emplace_back();
        out.reserve(key.size());
        for (const auto& value : key) {
            out.push_back(sanitize(value));
            changed = changed || out.back() != value;
        }
        // Refused only if the key had some text and lost all of it. A key that was blank from the
        // start passes, as does one where a single level became empty while another still holds
        // text.
        if (is_blank(out) && !is_blank(key))
            throw InvalidGeneSeries(gene, "Sample " + describe_key(key) + " of gene " + quote(gene.name()) +
                                              " has an empty name after sanitising");
    }
    if (!changed) return gene;
    check_unique(gene, old_index, clean, "sanitising");
    GeneSeries copy = gene.copy();
    copy.series = gene.column().with_index(std::move(clean));
    return copy;
}

std::optional<GeneSeries> OpRenameSamples::call(const GeneSeries& gene) {
    // The series is tested before column() is used below.
    if (renames_.empty() || !gene.series) return gene;
    const SampleIndex& old_index = gene.column().index();
    // One slot per row holds the outcome of its lookup, so that the second loop need not join and
    // search again; an empty slot means the sample was not listed.
    std::vector<std::optional<std::string>> renamed(old_index.keys.size());
    bool any = false;
    for (std::size_t row = 0; row < old_index.keys.size(); ++row) {
        auto it = renames_.find(join_key(old_index.keys[row]));
        if (it == renames_.end()) continue;
        renamed[row] = it->second;
        any = true;
    }
    // Without a match the gene keeps all its key levels, whereas a single match flattens the keys
    // of every row.
    if (!any) return gene;
    SampleIndex index;
    // A sole level keeps its own name, whatever that is. In either case the index has one level,
    // so each key pushed below must hold exactly one value.
    index.levels = old_index.levels.size() == 1 ? old_index.levels : std::vector<std::string>{"seqid"};
    index.keys.reserve(old_index.keys.size());
    for (std::size_t row = 0; row < old_index.keys.size(); ++row) {
        const SampleKey& key = old_index.keys[row];
        if (renamed[row]) {
            index.keys.push_back(SampleKey{LevelValue(*renamed[row])});
        } else if (key.size() == 1) {
            index.keys.push_back(key);
        } else {
            // As OpIndexMerge joins them: an absent level counts as empty text.
            std::string text;
            for (std::size_t i = 0; i < key.size(); ++i) {
                if (i > 0) text += '_';
                if (key[i]) text += *key[i];
            }
            index.keys.push_back(SampleKey{LevelValue(std::move(text))});
        }
    }
    // Catches a new name that equals an untouched sample's as well as two samples renamed alike.
    // Swapping two names passes, because the lookups all used the old keys.
    check_unique(gene, old_index, index, "renaming samples");
    GeneSeries copy = gene.copy();
    copy.series = gene.column().with_index(std::move(index));
    return copy;
}

}  // namespace loomset
