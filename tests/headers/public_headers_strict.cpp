// Every public header, and the header-only helpers in use, under the
// strictest warnings a host may build with (tests/headers/CMakeLists.txt): a
// warning in a header is an error in the host's build, not only in ours.

#include "tarnlink/TarnLink.h"
#include "tarnlink/TarnNetwork.h"
#include "tarnlink/TarnVirtualDevice.h"
#include "tarnlink/tarnlink.h"
#include "tarnlink/tarnlink_net.h"
#include "tarnlink/tarnlink_virtual.h"

namespace {

class Loopback final : public TarnLink::TarnBasicConduit {
public:
    bool Transmit(const char* commandName, const TarnLink::TarnCommandByteCode& request,
                  TarnLink::TarnCommandByteCode* response, std::uint32_t timeoutMillisec) override;
};

class Counter final : public TarnLink::TarnExecutionListener {
public:
    void CommandExecuted(TarnLink::TarnCommand& command) override;
    int executed = 0;
};

// Out of line, so that these classes have a home for their vtables.
bool Loopback::Transmit(const char*, const TarnLink::TarnCommandByteCode&, TarnLink::TarnCommandByteCode* response,
                        std::uint32_t)
{
    return response != nullptr && response->SetSucceeded();
}

void Counter::CommandExecuted(TarnLink::TarnCommand&) { ++executed; }

} // namespace

// Never called: the helpers are instantiated for the compiler to check.
bool UseScopedHelpers();
bool UseScopedHelpers()
{
    Loopback loopback;
    Counter counter;
    TarnLink::ScopedConduit installed(loopback, 1);
    TarnLink::ScopedListener listening(counter);
    TarnLink::TarnCommand mute("AudioHostChanMute");
    return installed.IsInstalled() && listening.IsInstalled() && TarnLink::TarnCommandFactory::Execute(mute);
}
