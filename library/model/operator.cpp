/*
 * Builds a lazy stream that pulls input genes until call() returns one, so dropped genes are
 * skipped within a single draw.
 */
#include "library/model/operator.h"

namespace loomset {

GeneStream Operator::iter(GeneStream stream) {
    auto info = stream.info();
    return GeneStream(
        [this, stream]() mutable -> std::optional<GeneSeries> {
            while (auto gene = stream.next()) {
                if (auto result = call(*gene)) return result;
            }
            return std::nullopt;
        },
        std::move(info));
}

}  // namespace loomset
