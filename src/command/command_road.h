#ifndef TARNLINK_COMMAND_COMMAND_ROAD_H
#define TARNLINK_COMMAND_COMMAND_ROAD_H

// The contract of the two roads a compilation or decompilation can take.
//
// The planned road (command_codec.h) follows the PacketPlan that a
// definition made at load: values go straight between a command's slots and
// the packet. The full road (full_compilation.cpp, full_decompilation.cpp)
// looks the definition up, checks every step and writes every message. For
// the same command and packet both give the same packet, values, status and
// out-values; the planned road only declines what it cannot do alone and
// leaves that call to the full road whole. ChooseRoad says which road a call
// takes and why; the rules both roads apply are written once, below.
//
// What the planned road saves, counted in instructions per call with it
// closed and open (docs/performance.md): a prebuilt command's compile 411
// against 114, a decompile with two reads by name 408 against 242, an
// Execute 686 against 324.

#include <atomic>
#include <cstdint>

#include "command/command_state.h"
#include "diagnostics/diagnostics.h"
#include "dictionary/command_format.h"
#include "lifecycle/library_state.h"

namespace TarnLinkPrivate {

// Why a call takes the road it takes.
enum class RoadReason : std::uint8_t {
    kPlanned,           // laid out for a data definition of the current dictionary
    kNotLaidOut,        // no such definition: the full road looks it up and reports
    kNotTarnAnswer,     // decompiling a Diag answer, which only the full road reads
    kNotInitialized,    // only the full road writes that message
    kCompileTrace,      // only the full road writes the trace
    kPlannedRoadClosed, // closed on purpose, to hold the roads to each other
};

struct RoadChoice {
    RoadReason reason;
    const TarnDataCommandFormat* definition; // the planned road's; null on the full road
};

enum class CodecStep : std::uint8_t { kCompile, kDecompile };

// Whether the planned road may be taken at all; open unless closed (tests run
// their tables along both roads, tools may compare them). Constant-initialised
// and read relaxed, as the trace flag: one load per call.
struct PlannedRoadGate {
    std::atomic<bool> open{true};
};
inline bool IsPlannedRoadOpen() { return ProcessWide<PlannedRoadGate>().open.load(std::memory_order_relaxed); }
inline void SetPlannedRoadOpen(bool open)
{
    ProcessWide<PlannedRoadGate>().open.store(open, std::memory_order_relaxed);
}

// The road this step of this command takes. Inline: it opens every call.
inline RoadChoice ChooseRoad(const CommandState& command, CodecStep step)
{
    const TarnDataCommandFormat* definition = command.LaidOutDataDefinition();
    if (definition == nullptr) {
        return {RoadReason::kNotLaidOut, nullptr};
    }
    if (step == CodecStep::kDecompile && !definition->IsTarnCommandFormat()) {
        return {RoadReason::kNotTarnAnswer, nullptr};
    }
    if (!IsLibraryInitialized()) {
        return {RoadReason::kNotInitialized, nullptr};
    }
    if (IsCompileTrace()) {
        return {RoadReason::kCompileTrace, nullptr};
    }
    if (!IsPlannedRoadOpen()) {
        return {RoadReason::kPlannedRoadClosed, nullptr};
    }
    return {RoadReason::kPlanned, definition};
}

// The time-out a compilation reports: the definition's own, on either road.
inline void WriteTimeout(const TarnDataCommandFormat& definition, std::uint32_t* timeoutMillisec)
{
    if (timeoutMillisec != nullptr) {
        *timeoutMillisec = definition.GetOverrideTimeoutMillisec();
    }
}

// A successful answer to a send carries nothing to read unless the caller is
// lenient; the command's values then stay as they were.
inline bool AnswerCarriesValues(bool isSend, bool lenient) { return !isSend || lenient; }

} // namespace TarnLinkPrivate

#endif
