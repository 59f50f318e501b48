#ifndef TARNLINK_DIAGNOSTICS_TARN_ASSERT_H
#define TARNLINK_DIAGNOSTICS_TARN_ASSERT_H

// Invariants checked where the code relies on them. Debug builds (the default
// and sanitizer presets) define TARNLINK_DEBUG_ASSERTIONS and stop at a broken
// invariant with its text and place; other builds check nothing, so the
// checks cost the measured command path nothing.
//
// TARN_ASSERT(c): c holds here. Not evaluated without the checks.
// TARN_ALWAYS(c), TARN_NEVER(c): a condition that cannot arise but is still
// handled, as a guard against input that got past the checks before it. With
// the checks they stop when c is false (ALWAYS) or true (NEVER); without them
// they are c, so the guard stays:
//     if (TARN_NEVER(index >= size)) { return false; }
// The condition's variables count as used either way.

#include <cstdio>
#include <cstdlib>

namespace TarnLinkPrivate {

// Inline, so that every module that includes a checked header has it.
[[noreturn]] inline void InvariantBroken(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace TarnLinkPrivate

#ifdef TARNLINK_DEBUG_ASSERTIONS
#    define TARN_ASSERT(condition) \
        ((condition) ? static_cast<void>(0) : ::TarnLinkPrivate::InvariantBroken(#condition, __FILE__, __LINE__))
#    define TARN_ALWAYS(condition) \
        ((condition) ? true : (::TarnLinkPrivate::InvariantBroken(#condition, __FILE__, __LINE__), false))
#    define TARN_NEVER(condition) \
        ((condition) ? (::TarnLinkPrivate::InvariantBroken(#condition, __FILE__, __LINE__), true) : false)
#else
#    define TARN_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#    define TARN_ALWAYS(condition) static_cast<bool>(condition)
#    define TARN_NEVER(condition) static_cast<bool>(condition)
#endif

#endif
