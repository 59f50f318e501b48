// The host's C function as the library's diagnostic sink.

#include <memory>
#include <mutex>
#include <vector>

#include "c_api/boundary.h"
#include "tarnlink/TarnCommandFactory.h"
#include "tarnlink/TarnDiagnostics.h"

using namespace TarnLinkPrivate::CApi;
using TarnLink::TarnDiagnosticClass;

namespace {
static_assert(TL_DIAGNOSTIC_UNCONDITIONAL == static_cast<int>(TarnDiagnosticClass::Unconditional) &&
                  TL_DIAGNOSTIC_VERBOSE == static_cast<int>(TarnDiagnosticClass::Verbose) &&
                  TL_DIAGNOSTIC_TRACE == static_cast<int>(TarnDiagnosticClass::Trace),
              "the C diagnostic classes differ from TarnDiagnosticClass");

struct SinkBinding {
    tl_diagnostic_sink sink;
    void* user;
};

void Forward(TarnDiagnosticClass messageClass, const char* text, std::size_t length, void* user)
{
    const auto* binding = static_cast<const SinkBinding*>(user);
    binding->sink(static_cast<std::int32_t>(messageClass), text, length, binding->user);
}

// Every binding ever set stays: a message under way on another thread may
// still reach a binding that was replaced. Setting the same pair again reuses it.
const SinkBinding* KeptBinding(tl_diagnostic_sink sink, void* user)
{
    static std::mutex mutex;
    static std::vector<std::unique_ptr<SinkBinding>> bindings;
    const std::lock_guard<std::mutex> hold(mutex);
    for (const auto& binding : bindings) {
        if (binding->sink == sink && binding->user == user) {
            return binding.get();
        }
    }
    bindings.push_back(std::make_unique<SinkBinding>(SinkBinding{sink, user}));
    return bindings.back().get();
}
} // namespace

extern "C" {

int tl_set_diagnostic_sink(tl_diagnostic_sink sink, void* user)
{
    return GuardedTruth([&] {
        if (sink == nullptr) {
            TarnLink::TarnCommandFactory::SetDiagnosticSink(nullptr, nullptr);
        } else {
            TarnLink::TarnCommandFactory::SetDiagnosticSink(&Forward,
                                                            const_cast<SinkBinding*>(KeptBinding(sink, user)));
        }
        return true;
    });
}

} // extern "C"
