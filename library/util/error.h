#pragma once
// The one exception hierarchy of the program. Every named kind is its own class whose
// kind() returns that name: the GUI shows the kind as a message box's text and what()
// as its informative text, and loomset-convert prints "KIND: message".

#include <stdexcept>
#include <string>
#include <string_view>

namespace loomset {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual const char* kind() const noexcept { return "Error"; }

    // Replaces every `from` in the message by `to`, keeping the error's kind and what it
    // carries: for a caller that corrects the context of a message (a path) and rethrows.
    void replace_in_message(std::string_view from, std::string_view to) {
        if (from.empty()) return;
        std::string text = what();
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        std::runtime_error::operator=(std::runtime_error(text));
    }
};

// An error in the program itself (a caller broke a contract), not in the user's data.
class InternalError : public Error {
public:
    using Error::Error;
    const char* kind() const noexcept override { return "InternalError"; }
};

// A value outside what an operation accepts (the C++ form of a refused argument).
class ValueError : public Error {
public:
    using Error::Error;
    const char* kind() const noexcept override { return "ValueError"; }
};

// An error of the operating system (a file that cannot be opened, read or written),
// with the system's own text and the path at fault in the message.
class OSError : public Error {
public:
    using Error::Error;
    const char* kind() const noexcept override { return "OSError"; }
};

// Declares a plain error kind `Name` derived from `Base` with a message only.
#define LOOMSET_ERROR_KIND(Name, Base)                               \
    class Name : public Base {                                       \
    public:                                                          \
        using Base::Base;                                            \
        const char* kind() const noexcept override { return #Name; } \
    }

// The kind name of any exception: the loomset kind, else a generic name.
inline const char* error_kind(const std::exception& e) {
    if (auto* le = dynamic_cast<const Error*>(&e)) return le->kind();
    return "Error";
}

}  // namespace loomset
