#ifndef TARNLINK_C_API_BOUNDARY_H
#define TARNLINK_C_API_BOUNDARY_H

// What every tl_ function does at the boundary between C and C++: no
// exception crosses it, a null argument is a failure with a message, and this
// thread's message tells of the last failure. Header-only, so that the
// companion libraries (virtual device, network) keep the same rules through
// the exported tl_set_last_error alone.

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "tarnlink/tarnlink.h"

namespace TarnLinkPrivate {
namespace CApi {

constexpr char kNullArgument[] = "a required argument is NULL: ";
constexpr char kOutOfMemory[] = "out of memory";
constexpr char kUnknownException[] = "an exception of unknown type was thrown";

// A failure of a tl_ call, carrying its message to the boundary.
class CallFailure : public std::runtime_error {
public:
    explicit CallFailure(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] inline void Fail(const std::string& message) { throw CallFailure(message); }

// Fails with a message naming the argument when pointer is null.
template <class Pointer>
Pointer* NotNull(Pointer* pointer, const char* argument)
{
    if (pointer == nullptr) {
        Fail(std::string(kNullArgument) + argument);
    }
    return pointer;
}

// Runs body, answering failure and setting the message for any exception.
// A call that gets through clears the message.
template <class Result, class Body>
Result Guarded(Result failure, Body&& body) noexcept
{
    try {
        tl_set_last_error("");
        return body();
    } catch (const std::bad_alloc&) {
        tl_set_last_error(kOutOfMemory);
    } catch (const std::exception& error) {
        tl_set_last_error(error.what());
    } catch (...) {
        tl_set_last_error(kUnknownException);
    }
    return failure;
}

// Guarded for calls that answer 1 or 0 from a C++ truth value.
template <class Body>
int GuardedTruth(Body&& body) noexcept
{
    return Guarded(0, [&] { return body() ? 1 : 0; });
}

// Guarded for calls that answer nothing.
template <class Body>
void GuardedVoid(Body&& body) noexcept
{
    Guarded(0, [&] {
        body();
        return 0;
    });
}

} // namespace CApi
} // namespace TarnLinkPrivate

#endif
