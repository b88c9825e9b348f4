#pragma once
// Names that would break an output are refused, naming the sample or marker and the file,
// rather than written into a file that its readers take apart differently. Sanitising
// removes every such character, so the messages point to it.

#include <string>
#include <string_view>

#include "library/files/path_like.h"
#include "library/formats/gene_rows.h"

namespace loomset {

// The advice of every such message.
std::string rename_advice(std::string_view what);

// Fails naming the file, the sample and (when given) the marker when `name` holds a line
// break, which ends a name in every line-based format.
void require_single_line_name(std::string_view name, std::string_view marker, const PathLike& path);

// PHYLIP readers split a line at its first space (and at line ends), so a sample name that
// holds white space would come back as a shorter name and a sequence starting with the rest
// of it; an empty name would leave only the sequence, which they read as the name. Fails
// naming the file, the sample and (when given) the marker when `name` is empty or holds
// white space.
void require_phylip_name(std::string_view name, std::string_view marker, const PathLike& path);

// One of the checks above.
using NameCheck = void (*)(std::string_view name, std::string_view marker, const PathLike& path);

// Every row's name passes `check`, in row order.
void require_names(const GeneRows& rows, NameCheck check, std::string_view marker, const PathLike& path);

}  // namespace loomset
