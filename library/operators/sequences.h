#pragma once
// Operators that rewrite the sequence texts of a gene: character translation, unifying the
// missing and gap characters, case, the spreadsheet-safe first character, and reverse
// complement. Absent entries stay absent, and texts that do not change keep their bytes.

#include "library/model/operator.h"
#include "library/model/text_enums.h"
#include "library/operators/operator_values.h"

namespace loomset {

// Each character found in `translation` becomes its mapped text, or is deleted when it maps
// to nothing; other characters stay.
class OpTranslateSequences : public Operator {
public:
    LOOMSET_PARAMS(OpTranslateSequences, Operator,
                   Field("translation", {.type = opaque_type(kCharTranslationType),
                                         .default_value = to_value(CharTranslation{})}))
    explicit OpTranslateSequences(const Args& args = {}) { update(args); }
    explicit OpTranslateSequences(CharTranslation translation)
        : OpTranslateSequences(Args{{to_value(std::move(translation))}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// Every one of the gene's missing characters becomes `missing`, which becomes the gene's
// only missing character. An empty parameter, or a gene without missing characters, is left
// as it is; a parameter of more than one character is refused when called (ValueError).
class OpTranslateMissing : public Operator {
public:
    LOOMSET_PARAMS(OpTranslateMissing, Operator,
                   Field("missing", {.type = ValueType::text(), .default_value = "?"}))
    explicit OpTranslateMissing(const Args& args = {}) { update(args); }
    explicit OpTranslateMissing(std::string missing)
        : OpTranslateMissing(Args{{Value(std::move(missing))}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// The same for the gap characters.
class OpTranslateGap : public Operator {
public:
    LOOMSET_PARAMS(OpTranslateGap, Operator, Field("gap", {.type = ValueType::text(), .default_value = "-"}))
    explicit OpTranslateGap(const Args& args = {}) { update(args); }
    explicit OpTranslateGap(std::string gap) : OpTranslateGap(Args{{Value(std::move(gap))}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

class OpSequenceCase : public Operator {
public:
    LOOMSET_PARAMS(OpSequenceCase, Operator,
                   Field("case",
                         {.type = ValueType::of_enum<TextCase>(), .default_value = TextCase::Unchanged}))
    explicit OpSequenceCase(const Args& args = {}) { update(args); }
    explicit OpSequenceCase(TextCase text_case) : OpSequenceCase(Args{{Value(text_case)}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// A "-" as the very first character becomes "N", so that spreadsheets do not read the
// sequence as a formula.
class OpSpreadsheetCompatibility : public Operator {
public:
    LOOMSET_PARAMS(OpSpreadsheetCompatibility, Operator)
    explicit OpSpreadsheetCompatibility(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

class OpReverseComplement : public Operator {
public:
    LOOMSET_PARAMS(OpReverseComplement, Operator)
    explicit OpReverseComplement(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// The gene with `change` applied to its column; the gene itself when no text changed.
std::optional<GeneSeries> with_transformed_texts(
    const GeneSeries& gene, const std::function<std::optional<std::string>(std::string_view)>& change);

// Every present text reverse-complemented (reverse_complement of the model).
Series reverse_complemented(const Series& column);

}  // namespace loomset
