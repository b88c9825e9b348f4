#pragma once
// Errors of the format modules: content that a format cannot hold or that does not
// follow the format. Messages name the file, and the line where there is one.

#include <string>

#include "library/files/path_like.h"
#include "library/util/error.h"

namespace loomset {

class FormatError : public Error {
public:
    using Error::Error;
    const char* kind() const noexcept override { return "FormatError"; }
};

// "{file}: {problem}" or "{file}, line {n}: {problem}".
[[noreturn]] void throw_format_error(const PathLike& path, const std::string& problem, std::size_t line = 0);

}  // namespace loomset
