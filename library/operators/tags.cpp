/*
 * Sets or erases one tag on a copy of the gene, so the input gene keeps its tags. Both operators
 * run checked_tag first, before anything is copied.
 */
#include "library/operators/tags.h"

namespace loomset {

namespace {

std::string checked_tag(const ConfigurableCallable& op) {
    std::string tag = op.get("tag").as_text();
    if (!is_identifier(tag)) throw ValueError("tag " + quote(tag) + " is not a valid string identifier");
    return tag;
}

}  // namespace

std::optional<GeneSeries> OpTagSet::call(const GeneSeries& gene) {
    const std::string tag = checked_tag(*this);
    GeneSeries copy = gene.copy();
    copy.tags.set(tag, get("value"));
    return copy;
}

std::optional<GeneSeries> OpTagDelete::call(const GeneSeries& gene) {
    const std::string tag = checked_tag(*this);
    // Tested after the name check, so a malformed tag is reported as malformed, not as absent.
    if (!gene.tags.contains(tag))
        throw ValueError("gene " + quote(gene.name()) + " has no tag " + quote(tag));
    GeneSeries copy = gene.copy();
    copy.tags.erase(tag);
    return copy;
}

}  // namespace loomset
