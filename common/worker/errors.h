#pragma once
// The errors of background work: a failed, a cancelled and a forcibly stopped worker, and an
// error that happened in a child process (its kind and message travel as text).

#include <QMetaType>
#include <exception>
#include <string>

#include "library/util/error.h"

namespace loomset::worker {

class FailedError : public Error {
public:
    explicit FailedError(int code = 1);
    const char* kind() const noexcept override { return "FailedError"; }
    int code() const { return code_; }

private:
    int code_;
};

class CancelledError : public Error {
public:
    explicit CancelledError(int code = -1);
    const char* kind() const noexcept override { return "CancelledError"; }
    int code() const { return code_; }

private:
    int code_;
};

class TerminatedError : public Error {
public:
    TerminatedError();
    const char* kind() const noexcept override { return "TerminatedError"; }
};

// An error raised by a job in a child process, under the kind name it had there.
class ChildError : public Error {
public:
    ChildError(std::string kind, const std::string& message) : Error(message), kind_(std::move(kind)) {}
    const char* kind() const noexcept override { return kind_.c_str(); }

private:
    std::string kind_;
};

// Kind name and message of a stored error ("Error" and "Unknown error" for foreign ones).
std::string errorKind(const std::exception_ptr& error);
std::string errorMessage(const std::exception_ptr& error);
// "KIND: message".
std::string formatError(const std::exception_ptr& error);

}  // namespace loomset::worker

Q_DECLARE_METATYPE(std::exception_ptr)
