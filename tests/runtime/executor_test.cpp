/*
 * Tests TarnCommandFactory::Execute on the RuntimeTest fixture, whose ScriptedConduit records
 * every request and answers from a queue or from a responder. The tests cover a request-data round
 * trip with RtLevel and the refusals that leave a status untouched. They also check which conduit
 * carries a command and which is locked, the commands that never go out, and the status each
 * Transmit outcome produces. The rest cover an override timeout, the compile, transmit and
 * execution listeners with their install rules, Execute on a raw packet, and OverrideConduit.
 */
#include "runtime_fixture.h"

#include "dictionary/command_registry.h"

namespace {

// RtLevel lives at DIAGNOSTIC minor 63 function 100: type byte FF, function
// byte C8 (send) or C9 (request data).
const Bytes kLevelRequestPacket{0x0B, 0x0B, 0x00, 0x05, 0xFF, 0xC9, 0x00, 0x00, 0x03};
const Bytes kLevelAnswerPayload{0x03, 0xFF, 0xFB}; // Channel 3, Level -5

using ExecuteTest = RuntimeTest;

TEST_F(ExecuteTest, RequestDataCommandRoundTrip)
{
    RecordingExecutionListener executed;
    Install(&executed);
    // One queued answer: the reply to this exact request, carrying the payload.
    conduit.QueueAnswer({ScriptedConduit::ResponseTo(kLevelRequestPacket, kLevelAnswerPayload)});

    TarnCommand command = LevelRequest();
    ASSERT_TRUE(TarnCommandFactory::Execute(command));

    EXPECT_EQ(command.GetStatus(), TarnLink::kTLSuccess);
    short level = 0;
    ASSERT_TRUE(command.GetParamInt16("Level", level));
    EXPECT_EQ(level, -5);
    const auto requests = conduit.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].commandName, "RtLevel");
    EXPECT_EQ(requests[0].packet, kLevelRequestPacket);
    // With no override timeout set, the conduit is given 0.
    EXPECT_EQ(requests[0].timeoutMillisec, 0u);
    EXPECT_EQ(conduit.SucceededCount(), 1);
    EXPECT_EQ(executed.executed, std::vector<std::string>{"RtLevel"});
    // Every Lock taken during Execute is matched by an Unlock.
    EXPECT_EQ(conduit.LockCount(), conduit.UnlockCount());
}

TEST_F(ExecuteTest, RefusalsLeaveTheStatusAlone)
{
    TarnCommand unrouted = LevelRequest();
    // No conduit is installed under id 4, so Execute refuses and the status stays at kTLFail.
    unrouted.SetConduitID(4);
    EXPECT_FALSE(TarnCommandFactory::Execute(unrouted));
    EXPECT_EQ(unrouted.GetStatus(), TarnLink::kTLFail);

    // With no conduits at all, a status set beforehand survives, showing this refusal does not
    // write it.
    TarnLinkPrivate::ForgetConduits();
    TarnCommand noConduit = LevelRequest();
    noConduit.SetStatus(TarnLink::kTLNotSupported);
    EXPECT_FALSE(TarnCommandFactory::Execute(noConduit));
    EXPECT_EQ(noConduit.GetStatus(), TarnLink::kTLNotSupported);
    EXPECT_TRUE(conduit.Requests().empty());
}

TEST_F(ExecuteTest, ConduitIdChoosesTheCarrierButTheCurrentConduitIsLocked)
{
    ScriptedConduit current;
    // The conduit installed under id 2 is the current one. Ids 0 and -1 are carried by it and id 1
    // by the fixture's conduit, yet all three executions lock the current one and none lock the
    // fixture's.
    TarnCommandFactory::InstallTargetConduit(&current, 2);
    for (std::int32_t id : {0, -1}) {
        TarnCommand command = LevelRequest();
        command.SetConduitID(id);
        TarnCommandFactory::Execute(command);
    }
    TarnCommand routed = LevelRequest();
    routed.SetConduitID(1);
    TarnCommandFactory::Execute(routed);

    EXPECT_EQ(current.Requests().size(), 2u);
    EXPECT_EQ(conduit.Requests().size(), 1u);
    EXPECT_EQ(current.LockCount(), 3);
    EXPECT_EQ(conduit.LockCount(), 0);
}

TEST_F(ExecuteTest, DiagnosticAndUncompilableCommandsAreNeverSent)
{
    TarnCommand diag("RtDiag");
    diag.SetParamUInt16("Tone", 1000);
    TarnCommand unknown("RtNoSuchCommand");
    TarnCommand missingLevel("RtLevel");
    missingLevel.SetParamUInt8("Channel", 1);
    TarnCommand overlongSymbol = LevelRequest(); // its channel 3 must not go out
    // A 255-character symbol fails compiling with kTLInvalidSymbolicConstant, so the channel set
    // earlier by LevelRequest is never sent.
    overlongSymbol.SetParamBySymbol("Channel", std::string(255, 'C').c_str());
    struct Case {
        TarnCommand* command;
        TarnLink::CommandStatus_t status;
    };
    // Each of these fails before Transmit with its own status, so the conduit records no request.
    const Case cases[] = {{&diag, TarnLink::kTLAttemptedToExecuteDiagCommand},
                          {&unknown, TarnLink::kTLCommandFormatNotFound},
                          {&missingLevel, TarnLink::kTLCompileMissingParameterData},
                          {&overlongSymbol, TarnLink::kTLInvalidSymbolicConstant}};
    for (const Case& testCase : cases) {
        EXPECT_FALSE(TarnCommandFactory::Execute(*testCase.command)) << testCase.command->GetCommandName();
        EXPECT_EQ(testCase.command->GetStatus(), testCase.status) << testCase.command->GetCommandName();
    }
    EXPECT_TRUE(conduit.Requests().empty());
}

TEST_F(ExecuteTest, BeforeInitializeNothingIsSentAndTheStatusFails)
{
    {
        CoutCapture quiet;
        // Terminate's console output is captured only to keep the run quiet.
        TarnCommandFactory::Terminate();
    }
    TarnCommandFactory::InstallTargetConduit(&conduit, 1);
    TarnCommand command = LevelRequest();
    command.SetStatus(TarnLink::kTLSuccess); // as a command executed before would be
    CoutCapture output;
    EXPECT_FALSE(TarnCommandFactory::Execute(command));
    // Unlike the refusals above, this one overwrites the earlier success with kTLFail and prints
    // NOT INITIALIZED.
    EXPECT_EQ(command.GetStatus(), TarnLink::kTLFail);
    EXPECT_NE(output.Text().find("NOT INITIALIZED"), std::string::npos);
    EXPECT_TRUE(conduit.Requests().empty());
}

struct TransmitCase {
    const char* label;
    bool transmitted;
    Bytes response;
    TarnLink::CommandStatus_t status;
    bool timeOutMessage;
};

// The two trailers differ only in their last byte.
const Bytes kTimedOut{0x0B, 0x0B, 0x00, 0x04, 0x00, 0x00, 0x00, 0xFF};
const Bytes kSucceeded{0x0B, 0x0B, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};

TEST_F(ExecuteTest, TransmitOutcomesGiveTheirStatuses)
{
    const TransmitCase cases[] = {
        {"false after SetTimedOut", false, kTimedOut, TarnLink::kTLTimeOut, false},
        {"false with an empty response", false, {}, TarnLink::kTLFail, false},
        {"false after SetSucceeded", false, kSucceeded, TarnLink::kTLTransmitFailure, false},
        {"answer timed out", true, ScriptedConduit::ResponseTo(kLevelRequestPacket, {}, 0xFF), TarnLink::kTLTimeOut,
         true},
        {"answer not supported", true, ScriptedConduit::ResponseTo(kLevelRequestPacket, {}, 0x02),
         TarnLink::kTLNotSupported, false},
        {"answer transmit failure", true, ScriptedConduit::ResponseTo(kLevelRequestPacket, {}, 0xF0),
         TarnLink::kTLTransmitFailure, false},
        {"answer of seven bytes",
         true,
         {0x0B, 0x0B, 0x00, 0x04, 0xFF, 0xC9, 0x00},
         TarnLink::kTLPacketSizeError,
         false},
        {"answer without its parameters", true, ScriptedConduit::ResponseTo(kLevelRequestPacket, {0x03}),
         TarnLink::kTLDecompileMissingParameterData, false},
    };
    for (const TransmitCase& testCase : cases) {
        // Each queued answer pairs the response bytes with what Transmit returns.
        conduit.QueueAnswer({testCase.response, testCase.transmitted});
        TarnCommand command = LevelRequest();
        CoutCapture output;
        EXPECT_FALSE(TarnCommandFactory::Execute(command)) << testCase.label;
        EXPECT_EQ(command.GetStatus(), testCase.status) << testCase.label;
        const std::string message = "\nTarn Command [RtLevel] timed out. Wait time [0] 0 means default timeout";
        EXPECT_EQ(output.Text() == message, testCase.timeOutMessage) << testCase.label << ": " << output.Text();
    }
    // No case reaches the conduit's CommandSucceeded.
    EXPECT_EQ(conduit.SucceededCount(), 0);
}

TEST_F(ExecuteTest, OverrideTimeOutTravelsToTheConduitAndTheMessage)
{
    // The override of 250 ms reaches the conduit's Transmit and is printed in the time-out
    // message.
    ASSERT_TRUE(TarnLinkPrivate::SetOverrideTimeoutMillisec("RtLevel", 250));
    conduit.QueueAnswer({ScriptedConduit::ResponseTo(kLevelRequestPacket, {}, 0xFF)});
    TarnCommand command = LevelRequest();
    CoutCapture output;
    EXPECT_FALSE(TarnCommandFactory::Execute(command));
    EXPECT_EQ(conduit.Requests().at(0).timeoutMillisec, 250u);
    EXPECT_EQ(output.Text(), "\nTarn Command [RtLevel] timed out. Wait time [250] 0 means default timeout");
}

TEST_F(ExecuteTest, CompileListenerStopsWithTheStatusItChose)
{
    std::vector<std::string> calls;
    RecordingCompileListener stopper(&calls, "stopper");
    RecordingCompileListener second(&calls, "second");
    RecordingExecutionListener executed;
    Install(&stopper);
    Install(&second);
    Install(&executed);

    // When the first compile listener stops, the second is never called. The command still
    // succeeds, and the conduit and execution listener are told, although nothing was sent.
    stopper.proceedValue = false;
    TarnCommand succeeding = LevelRequest();
    EXPECT_TRUE(TarnCommandFactory::Execute(succeeding));
    EXPECT_EQ(succeeding.GetStatus(), TarnLink::kTLSuccess);
    EXPECT_EQ(conduit.SucceededCount(), 1);
    EXPECT_EQ(executed.executed.size(), 1u);

    // With succeedIfStoppedValue false, the same stop makes the command fail with kTLFail and
    // notifies no one.
    stopper.succeedIfStoppedValue = false;
    TarnCommand failing = LevelRequest();
    EXPECT_FALSE(TarnCommandFactory::Execute(failing));
    EXPECT_EQ(failing.GetStatus(), TarnLink::kTLFail);
    EXPECT_EQ(conduit.SucceededCount(), 1);
    EXPECT_EQ(executed.executed.size(), 1u);

    EXPECT_EQ(calls, (std::vector<std::string>{"stopper", "stopper"}));
    EXPECT_TRUE(conduit.Requests().empty());
}

TEST_F(ExecuteTest, TransmitListenersRunByPriorityThenInstallationOrder)
{
    std::vector<std::string> calls;
    RecordingTransmitListener five(5, &calls, "5a");
    RecordingTransmitListener one(1, &calls, "1");
    RecordingTransmitListener fiveAgain(5, &calls, "5b");
    RecordingTransmitListener minusTwo(-2, &calls, "-2");
    for (RecordingTransmitListener* listener : {&five, &one, &fiveAgain, &minusTwo}) {
        Install(listener);
    }
    // Installing a listener that is already installed is refused.
    EXPECT_FALSE(TarnCommandFactory::InstallTarnTransmitListener(&one));

    TarnCommand command = LevelRequest();
    TarnCommandFactory::Execute(command);
    // The lowest priority runs first, and equal priorities run in installation order.
    EXPECT_EQ(calls, (std::vector<std::string>{"-2", "1", "5a", "5b"}));
    EXPECT_EQ(five.seenConduit, &conduit);
}

TEST_F(ExecuteTest, TransmitListenerCanStandInForTheHardware)
{
    std::vector<std::string> calls;
    RecordingTransmitListener standIn(0, &calls, "stand-in");
    RecordingTransmitListener later(1, &calls, "later");
    RecordingExecutionListener executed;
    Install(&standIn);
    Install(&later);
    Install(&executed);
    // This listener halts the chain, so the later listener and the conduit are never reached. The
    // response it writes is decoded into Level -5 and the execution listener is told.
    standIn.proceedValue = false;
    standIn.standIn = [](TarnCommand&, TarnCommandByteCode& response) {
        const Bytes answer = ScriptedConduit::ResponseTo(kLevelRequestPacket, kLevelAnswerPayload);
        response.CopyByteCodePacketBuffer(answer.data(), answer.size());
    };

    TarnCommand decoded = LevelRequest();
    EXPECT_TRUE(TarnCommandFactory::Execute(decoded));
    short level = 0;
    EXPECT_TRUE(decoded.GetParamInt16("Level", level));
    EXPECT_EQ(level, -5);
    EXPECT_EQ(executed.executed.size(), 1u);

    // With useResponseValue false, the command succeeds but nothing is decoded, so Level stays
    // unset and no execution listener is told.
    standIn.useResponseValue = false;
    TarnCommand undecoded = LevelRequest();
    EXPECT_TRUE(TarnCommandFactory::Execute(undecoded));
    EXPECT_EQ(undecoded.GetStatus(), TarnLink::kTLSuccess);
    EXPECT_FALSE(undecoded.IsParamSet("Level"));
    EXPECT_EQ(executed.executed.size(), 1u) << "no notification without decoding";
    EXPECT_EQ(conduit.SucceededCount(), 1);

    EXPECT_EQ(calls, (std::vector<std::string>{"stand-in", "stand-in"}));
    EXPECT_TRUE(conduit.Requests().empty());
}

TEST_F(ExecuteTest, ListenerInstallAndRemoveRules)
{
    RecordingCompileListener compile;
    RecordingExecutionListener execution;
    std::vector<std::string> calls;
    RecordingTransmitListener transmit(0, &calls, "t");

    // Removing a listener that is not installed fails, and so does installing or removing null.
    EXPECT_FALSE(TarnCommandFactory::RemoveTarnCompileListener(&compile));
    EXPECT_FALSE(TarnCommandFactory::InstallTarnCompileListener(nullptr));
    EXPECT_FALSE(TarnCommandFactory::RemoveTarnExecutionListener(nullptr));
    // After removal the same listeners can be installed again, so each round runs them once: two
    // calls in all.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(TarnCommandFactory::InstallTarnCompileListener(&compile));
        EXPECT_FALSE(TarnCommandFactory::InstallTarnCompileListener(&compile));
        EXPECT_TRUE(TarnCommandFactory::InstallTarnExecutionListener(&execution));
        EXPECT_TRUE(TarnCommandFactory::InstallTarnTransmitListener(&transmit));
        TarnCommand command = LevelRequest();
        TarnCommandFactory::Execute(command);
        EXPECT_TRUE(TarnCommandFactory::RemoveTarnCompileListener(&compile));
        EXPECT_FALSE(TarnCommandFactory::RemoveTarnCompileListener(&compile));
        EXPECT_TRUE(TarnCommandFactory::RemoveTarnExecutionListener(&execution));
        EXPECT_TRUE(TarnCommandFactory::RemoveTarnTransmitListener(&transmit));
    }
    EXPECT_EQ(compile.count, 2);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ExecuteTest, ListenerInstalledByTheConduitHearsTheCommandInFlight)
{
    RecordingExecutionListener executed;
    // The responder installs an execution listener during Transmit, and that listener is told
    // about this same command.
    conduit.SetResponder([&executed](const ScriptedConduit::Request& request, TarnCommandByteCode& response) {
        TarnCommandFactory::InstallTarnExecutionListener(&executed);
        const Bytes answer = ScriptedConduit::ResponseTo(request.packet, kLevelAnswerPayload);
        return response.CopyByteCodePacketBuffer(answer.data(), answer.size());
    });
    TarnCommand command = LevelRequest();
    EXPECT_TRUE(TarnCommandFactory::Execute(command));
    EXPECT_TRUE(TarnCommandFactory::RemoveTarnExecutionListener(&executed));
    EXPECT_EQ(executed.executed, std::vector<std::string>{"RtLevel"});
}

TEST_F(ExecuteTest, RawExecuteChecksOnlyTheAnswersStatusByte)
{
    TarnCommandByteCode request;
    request.CopyByteCodePacketBuffer(kLevelRequestPacket.data(), kLevelRequestPacket.size());

    // Raw Execute accepts a null response and passes the name and the 40 ms timeout through
    // unchanged.
    EXPECT_TRUE(TarnCommandFactory::Execute("raw", request, nullptr, 40));
    conduit.QueueAnswer({ScriptedConduit::ResponseTo(kLevelRequestPacket, {}, 0x01)});
    EXPECT_FALSE(TarnCommandFactory::Execute("raw", request, nullptr, 0));
    // A seven-byte answer fails, but it is still copied into the caller's response.
    conduit.QueueAnswer({{0x0B, 0x0B, 0x00, 0x04, 0x00, 0x00, 0x00}});
    TarnCommandByteCode shortAnswer;
    EXPECT_FALSE(TarnCommandFactory::Execute("raw", request, &shortAnswer, 0));
    EXPECT_EQ(shortAnswer.ComputeTotalPacketByteCodeLength(), 7u);
    conduit.QueueAnswer({kSucceeded, false});
    EXPECT_FALSE(TarnCommandFactory::Execute("raw", request, nullptr, 0));
    // A null name fails without reaching the conduit: five calls above, four requests recorded.
    EXPECT_FALSE(TarnCommandFactory::Execute(nullptr, request, nullptr, 0));

    const auto requests = conduit.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].commandName, "raw");
    EXPECT_EQ(requests[0].timeoutMillisec, 40u);
    // Raw Execute never calls the conduit's CommandSucceeded.
    EXPECT_EQ(conduit.SucceededCount(), 0);

    TarnLinkPrivate::ForgetConduits();
    EXPECT_FALSE(TarnCommandFactory::Execute("raw", request, nullptr, 0));
}

using OverrideConduitTest = RuntimeTest;

TEST_F(OverrideConduitTest, OverrideDetectsTheHardwareAndResetsTimeOuts)
{
    ScriptedConduit replacement;
    // The replacement is the current conduit until OverrideConduit takes over.
    TarnCommandFactory::InstallTargetConduit(&replacement, 2);
    ASSERT_TRUE(TarnLinkPrivate::SetOverrideTimeoutMillisec("RtLevel", 250));

    CoutCapture quiet;
    // The override makes the fixture's conduit current. Detection sends requests through it alone,
    // every override timeout is reset to 0, and its locks stay balanced.
    EXPECT_TRUE(TarnCommandFactory::OverrideConduit(&conduit));
    EXPECT_EQ(TarnCommandFactory::GetConduit(), &conduit);
    EXPECT_FALSE(conduit.Requests().empty()) << "detection asks the hardware behind the new conduit";
    EXPECT_TRUE(replacement.Requests().empty());
    EXPECT_EQ(TarnLinkPrivate::FindCommandFormat("RtLevel")->GetOverrideTimeoutMillisec(), 0u);
    EXPECT_EQ(conduit.LockCount(), conduit.UnlockCount());

    // Passing nullptr also succeeds, and leaves no current conduit.
    EXPECT_TRUE(TarnCommandFactory::OverrideConduit(nullptr));
    EXPECT_EQ(TarnCommandFactory::GetConduit(), nullptr);
}

} // namespace
