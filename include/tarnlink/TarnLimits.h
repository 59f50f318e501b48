#ifndef TARNLINK_TARNLIMITS_H
#define TARNLINK_TARNLIMITS_H

/// @file TarnLimits.h
/// The sizes a host must respect when it hands text to the library.
///
/// Every buffer in the library, the tool and the bindings that holds one of
/// these is sized from the constants here, so a host that sizes its own
/// buffers the same way never truncates what the library gives back.
///
/// @code
/// char symbol[TarnLink::kMaxSymbolLength + 1]; // holds any symbol and its NUL
/// @endcode
///
/// Thread safety: constants only.

#include <cstddef>

namespace TarnLink {

/// Longest symbolic constant, in bytes without its terminating NUL. A longer
/// symbol given to `TarnCommand::SetParamBySymbol` marks the parameter invalid
/// and fails the command's compile with `kTLInvalidSymbolicConstant`.
constexpr std::size_t kMaxSymbolLength = 254;

/// Longest statement of a definition (.tcd) or capability (.hwc) file, in
/// characters before its terminating ";". A longer statement fails the file.
constexpr std::size_t kMaxStatementLength = 8191;

} // namespace TarnLink

#endif
