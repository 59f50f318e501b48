#ifndef TARNLINK_DIAGNOSTICS_DIAGNOSTICS_H
#define TARNLINK_DIAGNOSTICS_DIAGNOSTICS_H

// The library's diagnostic messages: where they go, the two flags the host
// sets, and one helper for each class of message. Every layer writes its
// messages through here; the texts themselves stay beside the checks that
// write them.
//
// Errors are always written; verbose messages (progress, look-ups that found
// nothing) only while the verbose flag is set; trace messages (compilation,
// packet layout, meta sequences) only while the compile-trace flag is set.
// Each message is assembled whole and handed to the host's sink in one call,
// or written to standard output (never flushed by the library) when the host
// set none. The flags and the sink may change while other threads write
// messages.

#include <atomic>
#include <sstream>
#include <string_view>

#include "platform/process_wide.h"
#include "tarnlink/TarnDiagnostics.h"

namespace TarnLinkPrivate {

using TarnLink::TarnDiagnosticClass;

struct DiagnosticFlags {
    std::atomic<bool> verbose{false};
    std::atomic<bool> compileTrace{false};
};

inline DiagnosticFlags& CurrentDiagnosticFlags() { return ProcessWide<DiagnosticFlags>(); }

inline bool IsVerbose() { return CurrentDiagnosticFlags().verbose.load(std::memory_order_relaxed); }
inline bool IsCompileTrace() { return CurrentDiagnosticFlags().compileTrace.load(std::memory_order_relaxed); }

inline void SetVerbosityFlags(bool verbose, bool compileTrace)
{
    CurrentDiagnosticFlags().verbose.store(verbose, std::memory_order_relaxed);
    CurrentDiagnosticFlags().compileTrace.store(compileTrace, std::memory_order_relaxed);
}

// A null sink restores standard output.
void SetDiagnosticSink(TarnLink::TarnDiagnosticSink sink, void* user);

// Hands one whole message to the sink.
void WriteDiagnostic(TarnDiagnosticClass messageClass, std::string_view text);

// Writes what `compose` puts on the stream it is given as one message.
template <class Composer>
void WriteComposedMessage(TarnDiagnosticClass messageClass, const Composer& compose)
{
    std::ostringstream text;
    compose(text);
    WriteDiagnostic(messageClass, text.str());
}

// Writes the parts one after the other, as operator<< would, as one message.
template <class... Parts>
void WriteMessage(TarnDiagnosticClass messageClass, const Parts&... parts)
{
    WriteComposedMessage(messageClass, [&](std::ostream& text) { (text << ... << parts); });
}

template <class... Parts>
void ErrorMessage(const Parts&... parts)
{
    WriteMessage(TarnDiagnosticClass::Unconditional, parts...);
}

template <class... Parts>
void VerboseMessage(const Parts&... parts)
{
    if (IsVerbose()) {
        WriteMessage(TarnDiagnosticClass::Verbose, parts...);
    }
}

template <class... Parts>
void TraceMessage(const Parts&... parts)
{
    if (IsCompileTrace()) {
        WriteMessage(TarnDiagnosticClass::Trace, parts...);
    }
}

} // namespace TarnLinkPrivate

#endif
