#pragma once
// The check of the destination the user chose for an export against the loaded inputs.

#include <filesystem>
#include <optional>

namespace loomset::gui::model {

class Concatenation;

// The loaded input that writing `target` would overwrite or sit inside of: one that is the
// target itself, or lies inside the target (a folder). Nothing when the target is safe.
std::optional<std::filesystem::path> destination_clash(const std::filesystem::path& target,
                                                       const Concatenation& data);
// The loaded folder that `target` lies inside of, at any depth. The export reads its inputs
// again, and a folder with everything in it: its own output (or the output staged beside it)
// would become part of the data it is made from, and a second export would read the first.
std::optional<std::filesystem::path> enclosing_input_folder(const std::filesystem::path& target,
                                                            const Concatenation& data);

}  // namespace loomset::gui::model
