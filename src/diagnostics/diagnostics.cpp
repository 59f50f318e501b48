#include "diagnostics/diagnostics.h"

#include <iostream>
#include <mutex>

namespace TarnLinkPrivate {

namespace {

// The sink and its pointer change together; a message reads both under the
// lock and calls the sink outside it, so a sink that waits for another thread
// (for an interpreter's lock, say) never holds up the library's other writers.
struct DiagnosticSinkState {
    std::mutex lock;
    TarnLink::TarnDiagnosticSink sink = nullptr;
    void* user = nullptr;
};

} // namespace

void SetDiagnosticSink(TarnLink::TarnDiagnosticSink sink, void* user)
{
    auto& state = ProcessWide<DiagnosticSinkState>();
    const std::lock_guard<std::mutex> guard(state.lock);
    state.sink = sink;
    state.user = sink == nullptr ? nullptr : user;
}

void WriteDiagnostic(TarnDiagnosticClass messageClass, std::string_view text)
{
    auto& state = ProcessWide<DiagnosticSinkState>();
    TarnLink::TarnDiagnosticSink sink = nullptr;
    void* user = nullptr;
    {
        const std::lock_guard<std::mutex> guard(state.lock);
        sink = state.sink;
        user = state.user;
    }
    if (sink == nullptr) {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    sink(messageClass, text.data(), text.size(), user);
}

} // namespace TarnLinkPrivate
