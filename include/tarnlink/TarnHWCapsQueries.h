#ifndef TARNLINK_TARNHWCAPSQUERIES_H
#define TARNLINK_TARNHWCAPSQUERIES_H

#include <cstddef>
#include <cstdint>

#include "tarnlink/TarnExport.h"
#include "tarnlink/TarnHWCaps.h"

namespace TarnLink {
namespace HWCaps {

/// @file TarnHWCapsQueries.h
/// The 78 capability questions, one function each, generated from
/// TarnHWCapsTable.h (which lists each function's name, the property it
/// reads and its kind):
///
/// @code
/// std::int32_t channels = 0;
/// if (TarnLink::HWCaps::GetMaxAudioChannels(&channels)) { /* ... */ }
/// char name[64];
/// if (TarnLink::HWCaps::GetPeripheralName(name, sizeof name)) { /* ... */ }
/// if (TarnLink::HWCaps::GetSupportsHD()) { /* ... */ }
/// @endcode
///
/// The three kinds of function:
/// - `bool Name(CmdParamConditionList* cond = nullptr, std::int32_t conduitId = 0)`
///   (Boolean): true when the property is the text TRUE, true or True; false
///   for any other value and for a missing property;
/// - `bool Name(std::int32_t* value, cond, conduitId)` (Integer): stores the
///   value (`value` may be null to ask only whether there is one); false for a
///   missing or text property;
/// - `bool Name(char* buffer, std::size_t size, cond, conduitId)` (String):
///   copies the text, cut to fit and NUL-terminated; false for a missing
///   property, a null buffer or a size of 0.
///
/// Each capability function asks the host's interceptor first, then the set of
/// the given conduit base id (0: the attached hardware), then the current set.
/// The first question makes the capability manager, which detects the
/// hardware behind the current conduit (TarnHWCapsManager::Instance). `cond`
/// selects the values of a condition list (null: the unconditional ones).
/// Nothing throws but std::bad_alloc.
///
/// Thread safety: the questions only read the capability sets, so any number of
/// threads may ask at once; they must not overlap a detection (OverrideConduit),
/// Initialize or Terminate, which replace the sets.

// The signatures of the three kinds; DEFAULT(value) gives the default
// arguments of the declarations and expands to nothing in the definitions.
/// Gives a default argument (`= value`) in the declarations.
#define TARNLINK_HWCAPS_WITH_DEFAULT(value) = value
/// The signature of a Boolean question.
#define TARNLINK_HWCAPS_SIGNATURE_Boolean(name, DEFAULT) \
    bool name(CmdParamConditionList* cond DEFAULT(nullptr), std::int32_t conduitId DEFAULT(0))
/// The signature of an Integer question.
#define TARNLINK_HWCAPS_SIGNATURE_Integer(name, DEFAULT) \
    bool name(std::int32_t* value, CmdParamConditionList* cond DEFAULT(nullptr), std::int32_t conduitId DEFAULT(0))
/// The signature of a String question.
#define TARNLINK_HWCAPS_SIGNATURE_String(name, DEFAULT)                                     \
    bool name(char* buffer, std::size_t size, CmdParamConditionList* cond DEFAULT(nullptr), \
              std::int32_t conduitId DEFAULT(0))

/// Declares one question of TarnHWCapsTable.h; undefined again after the table.
#define TARNLINK_HWCAPS_FUNCTION(name, key, kind) \
    TARNLINK_API TARNLINK_HWCAPS_SIGNATURE_##kind(name, TARNLINK_HWCAPS_WITH_DEFAULT);
#include "tarnlink/TarnHWCapsTable.h"
#undef TARNLINK_HWCAPS_FUNCTION

// The signature macros stay defined: the library defines the functions with
// them, so a declaration and its definition cannot part.

} // namespace HWCaps
} // namespace TarnLink

#endif
