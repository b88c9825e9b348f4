#pragma once
// The members of a folder or archive that may hold sequence data, as users make such
// containers: files in subfolders (a zip of a folder holds everything under one top folder),
// with hidden files, Mac resource forks and the like beside them.

#include <string>
#include <string_view>
#include <vector>

#include "library/files/path_like.h"

namespace loomset {

struct ContainerMember {
    PathLike path;
    std::string name;  // relative to the container, "/" between folders
};

struct ContainerListing {
    // Regular files, in reading order: at each level the files in the order the folder or
    // archive lists them, then the subfolders in name order, each read the same way.
    std::vector<ContainerMember> files;
    // Left out by name, as relative names ("__MACOSX/", ".DS_Store", "notes/.hidden"), in the
    // order met: hidden files and folders, "__MACOSX" and anything that is not a regular file.
    std::vector<std::string> skipped;
};

// Hidden files and folders (the name begins with "."; covers ".DS_Store" and the AppleDouble
// "._" files) and Mac archives' "__MACOSX" folder, at any level of `name`.
bool is_hidden_member(std::string_view name);

// The members of a folder or of an archive's root, recursively. Folders reached twice (a
// link back up) are read once.
ContainerListing list_container(const PathLike& root);

}  // namespace loomset
