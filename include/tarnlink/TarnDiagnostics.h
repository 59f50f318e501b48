#ifndef TARNLINK_TARNDIAGNOSTICS_H
#define TARNLINK_TARNDIAGNOSTICS_H

/// @file TarnDiagnostics.h
/// Routing the library's diagnostic messages to the host
/// (TarnCommandFactory::SetDiagnosticSink); by default they go to standard
/// output. See TarnLink::TarnDiagnosticSink for an example.
///
/// Thread safety: the sink may be called from any thread that calls the
/// library, from several at once.

#include <cstddef>

namespace TarnLink {

/// The class of a diagnostic message: which switch lets it through.
enum class TarnDiagnosticClass : int {
    /// Errors and failures, always written.
    Unconditional = 0,
    /// Progress and look-ups that found nothing; written while the verbose flag of
    /// TarnCommandFactory::SetVerbosity is set.
    Verbose = 1,
    /// Compilation, packet layout and meta sequences; written while the compile-trace
    /// flag of TarnCommandFactory::SetVerbosity is set.
    Trace = 2
};

/// Receives every diagnostic message of the library in place of standard output.
///
/// Called once for each message with the exact bytes the library would otherwise
/// write to `std::cout`: most messages start with "\n" and end without one, and a
/// dump (of a definition or of a compilation) spans several lines in one message.
/// `text` holds `length` bytes and is not NUL-terminated beyond them; it is valid only
/// during the call. `user` is the pointer given to TarnCommandFactory::SetDiagnosticSink.
///
/// The sink may be called from any thread that calls the library, from several at
/// once, and must not throw. It may call the library, which may give it further messages.
///
///     void ToLog(TarnLink::TarnDiagnosticClass kind, const char* text, std::size_t length, void* user)
///     {
///         static_cast<HostLog*>(user)->Write(static_cast<int>(kind), std::string(text, length));
///     }
///     TarnLink::TarnCommandFactory::SetDiagnosticSink(&ToLog, &hostLog);
using TarnDiagnosticSink = void (*)(TarnDiagnosticClass messageClass, const char* text, std::size_t length, void* user);

} // namespace TarnLink

#endif
