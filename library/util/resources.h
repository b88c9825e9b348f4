#pragma once
// Finds the program's resource files next to the built or installed executable.

#include <filesystem>
#include <string>

namespace loomset {

// Folder of the running executable.
std::filesystem::path executable_dir();

// Path, as text, of the resource file `name`. Looked up, in order: the folder named by
// the LOOMSET_RESOURCES environment variable, "resources" beside the executable (the
// build tree), and "../share/loomset/resources" from the executable (an installation).
// When none holds the file, the first candidate is returned so the caller's error names it.
std::string get_resource(const std::string& name);

}  // namespace loomset
