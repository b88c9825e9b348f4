#pragma once
// The registries of readers, loaders and writers: factories keyed by container and format.

#include <map>

#include "library/files/file_types.h"

namespace loomset {

template <class Factory>
using Registry = std::map<FileType, std::map<FileFormat, Factory>>;

// The factory registered for (type, format), or nullptr.
template <class Factory>
const Factory* find_factory(const Registry<Factory>& registry, FileType type, FileFormat format) {
    auto by_type = registry.find(type);
    if (by_type == registry.end()) return nullptr;
    auto by_format = by_type->second.find(format);
    return by_format == by_type->second.end() ? nullptr : &by_format->second;
}

}  // namespace loomset
