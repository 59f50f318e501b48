/*
 * Tests the scoped wrappers that register a conduit or a listener for the length of a block and
 * undo the registration on destruction. The fixture installs its scripted conduit under id 1 and
 * makes it current. Each conduit test installs a second conduit in a nested scope, then checks the
 * conduit table and the current conduit once the scope ends, including when the id is already
 * taken or no conduit is left. The listener tests check that each listener kind hears only
 * executions inside its scope, and that a wrapper leaves alone a listener it did not install.
 */
#include <memory>
#include <string>
#include <vector>

#include "runtime_fixture.h"
#include "tarnlink/TarnBasicConduit.h"
#include "tarnlink/TarnScopedConduit.h"
#include "tarnlink/TarnScopedListener.h"

namespace {

// RtLevel's request for channel 3 (runtime_fixture.h), and its answer: level 7.
const Bytes kLevelRequestPacket{0x0B, 0x0B, 0x00, 0x05, 0xFF, 0xC9, 0x00, 0x00, 0x03};

using TarnLink::ScopedConduit;
using TarnLink::ScopedListener;

// The fixture's conduit is installed under id 1 and current.
using ScopedConduitTest = RuntimeTest;

TEST_F(ScopedConduitTest, InstallsAsCurrentAndHandsCurrencyBackWhenItGoes)
{
    ScriptedConduit mine;
    {
        CoutCapture quiet; // handing currency back detects the hardware behind the fixture's conduit
        // Id 2 is free, so the conduit is installed and also made current, and the LevelRequest
        // below goes to it.
        ScopedConduit installed(mine, 2);
        EXPECT_TRUE(installed.IsInstalled());
        EXPECT_EQ(installed.ConduitId(), 2);
        EXPECT_EQ(TarnCommandFactory::GetConduit(), &mine);
        EXPECT_EQ(TarnCommandFactory::GetConduitFromID(2), &mine);
        TarnCommand command = LevelRequest();
        TarnCommandFactory::Execute(command);
    }
    EXPECT_EQ(mine.Requests().size(), 1u);
    // Destruction removed id 2 and gave currency back to the fixture's conduit, leaving a single
    // entry.
    EXPECT_EQ(TarnCommandFactory::GetConduit(), &conduit);
    EXPECT_EQ(TarnCommandFactory::GetConduitFromID(2), nullptr);
    EXPECT_EQ(TarnCommandFactory::GetConduitListSize(), 1);
}

TEST_F(ScopedConduitTest, ANonCurrentConduitLeavesTheCurrentOneAlone)
{
    ScriptedConduit mine;
    std::size_t detectionRequests = 0;
    {
        ScopedConduit installed(mine, 2);
        CoutCapture quiet;
        // Making the fixture's conduit current again runs a detection on it; the request count
        // taken here is compared after the scope ends.
        ASSERT_TRUE(TarnCommandFactory::OverrideConduit(&conduit));
        detectionRequests = conduit.Requests().size();
    }
    EXPECT_EQ(conduit.Requests().size(), detectionRequests); // no second detection
    EXPECT_EQ(TarnCommandFactory::GetConduit(), &conduit);
    EXPECT_EQ(TarnCommandFactory::GetConduitListSize(), 1);
}

// The table keeps the entry that holds the id; the scoped conduit, current
// all the same, must not stay current once it goes.
TEST_F(ScopedConduitTest, TakenIdKeepsItsEntryAndTheScopedConduitStopsBeingCurrent)
{
    auto mine = std::make_unique<ScriptedConduit>();
    {
        CoutCapture quiet;
        // Id 1 already holds the fixture's conduit, so installing fails, yet the scoped conduit
        // still becomes current.
        ScopedConduit installed(*mine, 1);
        EXPECT_FALSE(installed.IsInstalled());
        EXPECT_EQ(TarnCommandFactory::GetConduit(), mine.get());
    }
    // The conduit is destroyed before the checks, so the factory must not hand it back as current.
    mine.reset();
    EXPECT_EQ(TarnCommandFactory::GetConduit(), &conduit);
    EXPECT_EQ(TarnCommandFactory::GetConduitFromID(1), &conduit);
}

// Destroying the last conduit leaves nothing that points to it: a later
// execution fails without touching it (under the sanitizers, a dangling
// pointer would be reported here).
TEST_F(ScopedConduitTest, LastConduitGoneLeavesNoCurrentConduitAndExecutionFailsCleanly)
{
    // With the fixture's conduit removed, the scoped conduit under id 7 is the only one
    // registered.
    TarnCommandFactory::RemoveTargetConduit(&conduit, 1);
    auto mine = std::make_unique<ScriptedConduit>();
    {
        ScopedConduit installed(*mine, 7);
        TarnCommand command = LevelRequest();
        CoutCapture quiet;
        TarnCommandFactory::Execute(command);
    }
    EXPECT_EQ(mine->Requests().size(), 1u);
    mine.reset();
    EXPECT_EQ(TarnCommandFactory::GetConduit(), nullptr);
    EXPECT_EQ(TarnCommandFactory::GetConduitListSize(), 0);
    TarnCommand command = LevelRequest();
    // Execute must leave this preset status unchanged when no conduit is left.
    command.SetStatus(TarnLink::kTLNotSupported);
    EXPECT_FALSE(TarnCommandFactory::Execute(command));
    EXPECT_EQ(command.GetStatus(), TarnLink::kTLNotSupported);
    EXPECT_TRUE(conduit.Requests().empty());
}

using ScopedListenerTest = RuntimeTest;

TEST_F(ScopedListenerTest, EachKindIsHeardOnlyWithinItsScope)
{
    std::vector<std::string> calls;
    RecordingCompileListener compiled(&calls, "compile");
    RecordingTransmitListener transmitted(0, &calls, "transmit");
    RecordingExecutionListener executed;
    {
        // Each wrapper installs the listener of its own kind, so the one execution inside the
        // scope reaches all three.
        ScopedListener a(compiled);
        ScopedListener b(transmitted);
        ScopedListener c(executed);
        EXPECT_TRUE(a.IsInstalled() && b.IsInstalled() && c.IsInstalled());
        conduit.QueueAnswer({ScriptedConduit::ResponseTo(kLevelRequestPacket, {0x03, 0x00, 0x07})});
        TarnCommand command = LevelRequest();
        EXPECT_TRUE(TarnCommandFactory::Execute(command));
    }
    conduit.QueueAnswer({ScriptedConduit::ResponseTo(kLevelRequestPacket, {0x03, 0x00, 0x07})});
    TarnCommand command = LevelRequest();
    EXPECT_TRUE(TarnCommandFactory::Execute(command));
    // Only the execution inside the scope was heard, once by each kind.
    EXPECT_EQ(calls, (std::vector<std::string>{"compile", "transmit"}));
    EXPECT_EQ(executed.executed, std::vector<std::string>{"RtLevel"});
    // Each removal returns false because the wrappers already removed their listeners.
    EXPECT_FALSE(TarnCommandFactory::RemoveTarnCompileListener(&compiled));
    EXPECT_FALSE(TarnCommandFactory::RemoveTarnTransmitListener(&transmitted));
    EXPECT_FALSE(TarnCommandFactory::RemoveTarnExecutionListener(&executed));
}

TEST_F(ScopedListenerTest, AListenerInstalledBeforeStaysInstalled)
{
    RecordingExecutionListener executed;
    ASSERT_TRUE(TarnCommandFactory::InstallTarnExecutionListener(&executed));
    {
        // The listener is already installed, so this wrapper reports that it did not install it
        // and leaves it in place on destruction.
        ScopedListener again(executed);
        EXPECT_FALSE(again.IsInstalled());
    }
    EXPECT_TRUE(TarnCommandFactory::RemoveTarnExecutionListener(&executed));
}

// Answers every request as the hardware would with nothing to report.
class LoopbackConduit : public TarnLink::TarnBasicConduit {
public:
    // Answers each request with a response built from the request's own bytes and no payload;
    // returns whether the response buffer accepted the copy.
    bool Transmit(const char*, const TarnCommandByteCode& request, TarnCommandByteCode* response,
                  std::uint32_t) override
    {
        const Bytes answer = ScriptedConduit::ResponseTo(ScriptedConduit::BytesOf(request));
        return response->CopyByteCodePacketBuffer(answer.data(), answer.size());
    }
};

// A listener that executes a further command locks the current conduit
// again on the same thread: the basic conduit's lock lets it.
TEST(BasicConduitTest, ItsLockIsReentrantForTheThreadThatHoldsIt)
{
    {
        CoutCapture quiet;
        // This test uses no fixture, so it initializes the factory here and terminates it at the
        // end, with output captured both times.
        ASSERT_TRUE(TarnCommandFactory::Initialize());
    }
    LoopbackConduit loopback;
    RecordingExecutionListener executed;
    // Executing AudioHostChanEnable from inside the mute's execution listener locks the current
    // conduit a second time on the same thread.
    executed.reaction = [](TarnCommand& command) {
        if (std::string(command.GetCommandName()) == "AudioHostChanMute") {
            TarnCommand again("AudioHostChanEnable");
            again.SetParamUInt8("HostChannel", 2);
            again.SetParamUInt8("Enable", 1);
            TarnCommandFactory::Execute(again);
        }
    };
    {
        ScopedConduit installed(loopback, 1);
        ScopedListener listening(executed);
        TarnCommand mute("AudioHostChanMute");
        mute.SetParamUInt8("HostChannel", 2);
        mute.SetParamUInt8("Mute", 1);
        EXPECT_TRUE(TarnCommandFactory::Execute(mute));
    }
    // Both executions reached the listener, the nested one second.
    EXPECT_EQ(executed.executed, (std::vector<std::string>{"AudioHostChanMute", "AudioHostChanEnable"}));
    CoutCapture quiet;
    EXPECT_TRUE(TarnCommandFactory::Terminate());
}

} // namespace
