/*
 * Words the worker errors and turns stored exceptions into text. A std::exception_ptr can't be
 * inspected directly, so the helpers rethrow it and catch it on the spot.
 */
#include "common/worker/errors.h"

namespace loomset::worker {

FailedError::FailedError(int code) : Error("Thread failed with code: " + std::to_string(code)), code_(code) {}

CancelledError::CancelledError(int code)
    : Error("Thread cancelled with code: " + std::to_string(code)), code_(code) {}

TerminatedError::TerminatedError() : Error("Thread was forcibly terminated") {}

std::string errorKind(const std::exception_ptr& error) {
    // Tested first because rethrowing a null pointer is undefined behaviour.
    if (!error) return "Error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return error_kind(e);
    } catch (...) {
        return "Error";
    }
}

std::string errorMessage(const std::exception_ptr& error) {
    if (!error) return "Unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

std::string formatError(const std::exception_ptr& error) {
    // A null pointer gives "Error: Unknown error".
    return errorKind(error) + ": " + errorMessage(error);
}

}  // namespace loomset::worker
