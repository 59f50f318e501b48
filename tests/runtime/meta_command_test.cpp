/*
 * Tests how a meta command is split into a start packet, data packets and a stop packet on the
 * current conduit, and how a request meta command gathers answer data back into the host command's
 * parameters. Each sending test installs a fresh scripted conduit under id 1 and executes the
 * command. It then reads the carried requests back through the helpers, stripping the 8-byte
 * packet header to compare payload sizes and bytes. Request tests script the start answer with a
 * big-endian total size, then one answer per data chunk, before executing. The compile trace is
 * switched on only around an execution and always switched back off, so later tests see the
 * default verbosity.
 */
#include "runtime_fixture.h"

#include <cstring>

#include "dictionary/command_registry.h"
#include "runtime/meta_processor.h"

namespace {

// Largest payload of one data packet; every expected sequence below splits the data at this size
// and gives the last packet the remainder.
constexpr std::size_t kChunk = 2040;
// Bytes ahead of the payload in every packet, removed by PayloadOf and subtracted from packet
// sizes in the sequence checks.
constexpr std::size_t kHeader = 8;

// Static helpers that build bodies and send commands and read back what a scripted conduit
// carried; they keep no state between tests.
class MetaCommandTest : public RuntimeTest {
protected:
    // Fills length bytes with a repeating lowercase alphabet, so a misplaced or dropped chunk
    // shows as shifted letters; Text(28) ends in "ab".
    static std::string Text(std::size_t length)
    {
        std::string text(length, '\0');
        for (std::size_t i = 0; i < length; ++i) {
            text[i] = static_cast<char>('a' + i % 26);
        }
        return text;
    }

    // Builds the RtBlob send command: the 32-bit Header and the Body byte stream together form the
    // data the meta command splits, header bytes first.
    static TarnCommand BlobSend(std::uint32_t header, const std::string& body)
    {
        TarnCommand command("RtBlob");
        command.SetParamUInt32("Header", header);
        command.SetParamByteStream("Body", body.data(), body.size());
        return command;
    }

    // Keeps everything after the 8 header bytes, so the packet must be at least that long.
    static Bytes PayloadOf(const Bytes& packet) { return Bytes(packet.begin() + kHeader, packet.end()); }

    // Reads the size the start packet announces: its payload taken as a big-endian 32-bit number,
    // or 0 when the payload is not exactly 4 bytes. Payload {0x00, 0x00, 0x13, 0x88} gives 5000.
    static std::uint32_t TotalSizeIn(const Bytes& startPacket)
    {
        const Bytes payload = PayloadOf(startPacket);
        return payload.size() == 4 ? (std::uint32_t{payload[0]} << 24 | std::uint32_t{payload[1]} << 16 |
                                      std::uint32_t{payload[2]} << 8 | payload[3])
                                   : 0;
    }

    // The names and payload sizes of what the conduit carried.
    static std::vector<std::pair<std::string, std::size_t>> Sequence(const ScriptedConduit& carrier)
    {
        std::vector<std::pair<std::string, std::size_t>> sequence;
        for (const auto& request : carrier.Requests()) {
            sequence.emplace_back(request.commandName, request.packet.size() - kHeader);
        }
        return sequence;
    }

    // Answers a request sequence: TotalSize total to the start packet, the
    // chunks one by one to the repeat packets, success to the stop packet.
    static void ScriptRequestAnswers(ScriptedConduit& carrier, std::uint32_t total, const std::vector<Bytes>& chunks)
    {
        // These header bytes are the base of every queued answer, the answers to the repeat
        // packets included.
        const Bytes start{0x0B, 0x0B, 0, 4, 0xFF, 0xDD, 0, 0};
        // Most significant byte first: a total of 3004 gives {0x00, 0x00, 0x0B, 0xBC}.
        const Bytes totalBytes{static_cast<unsigned char>(total >> 24), static_cast<unsigned char>(total >> 16),
                               static_cast<unsigned char>(total >> 8), static_cast<unsigned char>(total)};
        // The first queued answer goes to the start packet, each later one to the next repeat
        // packet; nothing is queued here for the stop packet.
        carrier.QueueAnswer({ScriptedConduit::ResponseTo(start, totalBytes)});
        for (const Bytes& chunk : chunks) {
            carrier.QueueAnswer({ScriptedConduit::ResponseTo(start, chunk)});
        }
    }

    // Writes the low width bytes of value, most significant first: BigEndian(513, 2) gives {0x02,
    // 0x01}, and any higher bytes of value are dropped.
    static Bytes BigEndian(std::uint64_t value, int width)
    {
        Bytes bytes;
        // shift starts at 8 * (width - 1) and steps down to 0, so a width of 0 yields no bytes.
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<unsigned char>(value >> shift));
        }
        return bytes;
    }
};

using Sent = std::vector<std::pair<std::string, std::size_t>>;

// The data is 4 header bytes plus the body; each repeat packet takes up to 2040 bytes and the last
// one the remainder, so 5000 bytes go out as 2040, 2040 and 920.
TEST_F(MetaCommandTest, SendSplitsTheDataIntoChunks)
{
    struct Case {
        std::size_t bodyLength;
        Sent expected;
    };
    const Case cases[] = {
        // 4 + 4996 = 5000 bytes.
        {4996,
         {{"RtBlobStart", 4}, {"RtBlobData", 2040}, {"RtBlobData", 2040}, {"RtBlobData", 920}, {"RtBlobStop", 0}}},
        // The parameters fit the empty chunk exactly.
        {2036, {{"RtBlobStart", 4}, {"RtBlobData", 2040}, {"RtBlobStop", 0}}},
        // Ends exactly on a chunk boundary: no empty repeat packet follows.
        {4076, {{"RtBlobStart", 4}, {"RtBlobData", 2040}, {"RtBlobData", 2040}, {"RtBlobStop", 0}}},
        {1, {{"RtBlobStart", 4}, {"RtBlobData", 5}, {"RtBlobStop", 0}}},
    };
    // With the compile trace every packet is made before the first is sent;
    // without it the repeat packets are made one by one while sending. Both
    // send the same packets.
    for (const bool trace : {false, true})
        for (const Case& testCase : cases) {
            // Clears the conduit table, which may still hold the previous iteration's conduit, so
            // each case starts with an empty request log under id 1.
            TarnLinkPrivate::ForgetConduits();
            ScriptedConduit fresh;
            TarnCommandFactory::InstallTargetConduit(&fresh, 1);
            const std::string body = Text(testCase.bodyLength);
            TarnCommand command = BlobSend(0x01020304, body);

            // Only the compile trace flag varies; the sequences must match with it on and off.
            TarnCommandFactory::SetVerbosity(false, trace);
            {
                // Keeps the trace output out of the test log for this execution only.
                CoutCapture output;
                EXPECT_TRUE(TarnCommandFactory::Execute(command)) << testCase.bodyLength;
            }
            TarnCommandFactory::SetVerbosity(false, false);
            EXPECT_EQ(command.GetStatus(), TarnLink::kTLSuccess);
            const auto requests = fresh.Requests();
            Sent sequence;
            Bytes data;
            for (const auto& request : requests) {
                sequence.emplace_back(request.commandName, request.packet.size() - kHeader);
                // Every meta packet is sent with a zero timeout.
                EXPECT_EQ(request.timeoutMillisec, 0u);
                if (request.commandName == "RtBlobData") {
                    const Bytes payload = PayloadOf(request.packet);
                    data.insert(data.end(), payload.begin(), payload.end());
                }
            }
            EXPECT_EQ(sequence, testCase.expected) << testCase.bodyLength;
            // The start packet announces the full data size, header included: 4 + 4996 = 5000 in
            // the first case.
            EXPECT_EQ(TotalSizeIn(requests.front().packet), 4 + testCase.bodyLength);
            // Header 0x01020304 goes out big-endian ahead of the body, so the joined data payloads
            // must equal {1, 2, 3, 4} followed by the body.
            Bytes expectedData{1, 2, 3, 4};
            expectedData.insert(expectedData.end(), body.begin(), body.end());
            EXPECT_EQ(data, expectedData) << testCase.bodyLength;
            EXPECT_EQ(fresh.SucceededCount(), 0) << "meta packets bypass the success notifications";
        }
}

// Unlike a normal command, a meta command is not routed by its conduit id.
TEST_F(MetaCommandTest, PacketsGoThroughTheCurrentConduitWhateverTheCommandsConduitId)
{
    ScriptedConduit current;
    TarnCommandFactory::InstallTargetConduit(&current, 2); // current from now on
    TarnCommand command = BlobSend(7, "data");
    command.SetConduitID(1);
    EXPECT_TRUE(TarnCommandFactory::Execute(command));
    // Four body bytes plus the four header bytes fit in one 8-byte data packet.
    EXPECT_EQ(Sequence(current), (Sent{{"RtBlobStart", 4}, {"RtBlobData", 8}, {"RtBlobStop", 0}}));
    // The command names the fixture's conduit under id 1, yet that conduit received nothing.
    EXPECT_TRUE(conduit.Requests().empty());
    EXPECT_EQ(current.SucceededCount(), 0);
    EXPECT_EQ(conduit.SucceededCount(), 0);
}

TEST_F(MetaCommandTest, SendWithoutDataParametersSucceeds)
{
    TarnCommand command("RtBlobBare");
    EXPECT_TRUE(TarnCommandFactory::Execute(command));
    EXPECT_EQ(command.GetStatus(), TarnLink::kTLSuccess);
    // With no data parameters there is nothing to split: the start packet still carries its 4-byte
    // size and the stop packet follows with no data packet between.
    EXPECT_EQ(Sequence(conduit), (Sent{{"RtBlobStart", 4}, {"RtBlobStop", 0}}));
}

TEST_F(MetaCommandTest, SendFailuresEndWithFailAndTheirTraceText)
{
    struct Case {
        const char* label;
        std::function<TarnCommand()> make;
        std::vector<ScriptedConduit::Answer> answers;
        const char* trace;
        std::size_t packetsSent;
    };
    // An empty or absent Body fails while the repeat packet is compiled, before any packet is
    // sent. A refused start ends after one packet, and a failed repeat transmission ends after
    // two, without a stop packet.
    const Case cases[] = {
        {"empty byte stream",
         [] { return BlobSend(1, ""); },
         {},
         "\nMetaCommand ERROR - RepeatCommand data param size error"
         "\nMetaCommand ERROR - Repeat packet compilation failed",
         0},
        {"missing byte stream",
         [] {
             TarnCommand command("RtBlob");
             command.SetParamUInt32("Header", 1);
             return command;
         },
         {},
         "\nMetaCommand ERROR - RepeatCommand data param size error",
         0},
        {"start refused",
         [] { return BlobSend(1, "abc"); },
         {{ScriptedConduit::ResponseTo({0, 0, 0, 0, 0, 0}, {}, 0x02)}},
         "",
         1},
        {"repeat not transmitted",
         [] { return BlobSend(1, "abc"); },
         {{ScriptedConduit::ResponseTo({0, 0, 0, 0, 0, 0})}, {{}, false}},
         "",
         2},
    };
    // Without the trace, data that cannot be sent whole still leaves no packet.
    for (const bool trace : {true, false})
        for (const Case& testCase : cases) {
            TarnLinkPrivate::ForgetConduits();
            ScriptedConduit fresh;
            TarnCommandFactory::InstallTargetConduit(&fresh, 1);
            for (const auto& answer : testCase.answers) {
                fresh.QueueAnswer(answer);
            }
            TarnCommand command = testCase.make();
            TarnCommandFactory::SetVerbosity(false, trace);
            CoutCapture output;
            EXPECT_FALSE(TarnCommandFactory::Execute(command)) << testCase.label;
            TarnCommandFactory::SetVerbosity(false, false);
            EXPECT_EQ(command.GetStatus(), TarnLink::kTLFail) << testCase.label;
            // Finding an empty string always succeeds, so runs without the trace, and cases with
            // an empty trace text, check only the status and the packet count.
            EXPECT_NE(output.Text().find(trace ? testCase.trace : ""), std::string::npos)
                << testCase.label << output.Text();
            EXPECT_EQ(fresh.Requests().size(), testCase.packetsSent) << testCase.label;
        }
}

TEST_F(MetaCommandTest, CompileTraceAnnouncesTheProcessor)
{
    TarnCommand command("RtBlobBare");
    TarnCommandFactory::SetVerbosity(false, true);
    CoutCapture output;
    TarnCommandFactory::Execute(command);
    TarnCommandFactory::SetVerbosity(false, false);
    // rfind from position 0 matches only at the start, so the announcement must be the very first
    // output.
    EXPECT_EQ(output.Text().rfind("\n\nConstructing MetaCommandByteCodeProcessor Compiler - Command : RtBlobBare\n", 0),
              0u);
}

// The answered data is the 4-byte header 0xCAFEF00D followed by 3000 body bytes, 3004 in all,
// answered as a 2040-byte chunk and a 964-byte chunk.
TEST_F(MetaCommandTest, RequestCollectsTheDataIntoTheHostsCommand)
{
    const std::string body = Text(3000);
    Bytes data = BigEndian(0xCAFEF00D, 4);
    data.insert(data.end(), body.begin(), body.end());
    ScriptRequestAnswers(conduit, static_cast<std::uint32_t>(data.size()),
                         {Bytes(data.begin(), data.begin() + kChunk), Bytes(data.begin() + kChunk, data.end())});

    TarnCommand command("RtBlob", 1);
    // Turns the command into a request: its packets carry no payload, and the answers fill its
    // Header and Body.
    command.SetupRequestDataCommand();
    // A parameter that none of the checks below reads back from the answers; it is set before
    // execution and must still be there afterwards.
    command.SetParamUInt8("Unrelated", 9);
    ASSERT_TRUE(TarnCommandFactory::Execute(command));

    EXPECT_EQ(command.GetStatus(), TarnLink::kTLSuccess);
    std::uint32_t header = 0;
    EXPECT_TRUE(command.GetParamUInt32("Header", header));
    EXPECT_EQ(header, 0xCAFEF00Du);
    std::size_t length = 0;
    ASSERT_TRUE(command.GetParamByteStreamLength("Body", &length));
    std::string received(length, '\0');
    command.GetParamByteStream("Body", received.data(), received.size(), &length);
    EXPECT_EQ(received, body);
    unsigned char unrelated = 0;
    EXPECT_TRUE(command.GetParamUInt8("Unrelated", unrelated));
    EXPECT_EQ(unrelated, 9);
    EXPECT_EQ(command.GetConduitID(), 1);
    // Two answered chunks mean two repeat packets before the stop packet, each with an empty
    // payload.
    EXPECT_EQ(Sequence(conduit), (Sent{{"RtBlobStart", 0}, {"RtBlobData", 0}, {"RtBlobData", 0}, {"RtBlobStop", 0}}));
}

TEST_F(MetaCommandTest, RequestOfFixedSizeParameters)
{
    // Count takes 2 bytes and Value 8, 10 in all; 513 is sent as {0x02, 0x01} and -2 as seven 0xFF
    // bytes followed by 0xFE.
    Bytes data = BigEndian(513, 2);
    const Bytes value = BigEndian(static_cast<std::uint64_t>(-2), 8);
    data.insert(data.end(), value.begin(), value.end());
    ScriptRequestAnswers(conduit, 10, {data});

    TarnCommand command("RtBlobPair");
    command.SetupRequestDataCommand();
    ASSERT_TRUE(TarnCommandFactory::Execute(command));
    unsigned short count = 0;
    std::int64_t decoded = 0;
    EXPECT_TRUE(command.GetParamUInt16("Count", count));
    EXPECT_TRUE(command.GetParamInt64("Value", decoded));
    EXPECT_EQ(count, 513);
    EXPECT_EQ(decoded, -2);
}

// After every failure the host command must keep its own Header value of 5, and the sequence shows
// how far each exchange got.
TEST_F(MetaCommandTest, RequestsWithShortMissingOrExcessDataFail)
{
    const Bytes ten(10, 0x11);
    const Bytes anyHeader{0, 0, 0, 0, 0, 0};
    struct Case {
        const char* label;
        std::function<void(ScriptedConduit&)> script;
        Sent expected;
        const char* trace;
    };
    const Sent start{{"RtBlobStart", 0}};
    const Sent oneRepeat{{"RtBlobStart", 0}, {"RtBlobData", 0}, {"RtBlobStop", 0}};
    const Sent twoRepeats{{"RtBlobStart", 0}, {"RtBlobData", 0}, {"RtBlobData", 0}, {"RtBlobStop", 0}};
    // A failed or empty start answer stops after the start packet. Data that overruns or falls
    // short of the announced size still ends with the stop packet. A failed repeat transmission
    // sends no stop packet.
    const Case cases[] = {
        {"no TotalSize in the start answer",
         [&](ScriptedConduit& carrier) { carrier.QueueAnswer({ScriptedConduit::ResponseTo(anyHeader)}); }, start, ""},
        {"start not transmitted",
         [](ScriptedConduit& carrier) {
             carrier.QueueAnswer({{}, false});
         },
         start, "\nMetaCommand ERROR - StartCommand packet execution failed"},
        {"repeat answers stop carrying data early",
         [&](ScriptedConduit& carrier) {
             // 20 bytes are announced, but only 10 arrive before an answer with no data.
             ScriptRequestAnswers(carrier, 20, {ten, {}});
         },
         twoRepeats, ""},
        {"length field promises more than the answer holds",
         [&](ScriptedConduit& carrier) {
             // Raising byte 3, the length field that this case's label names, to 14 makes the
             // answer claim more than the 4 payload bytes that follow it.
             Bytes lying = ScriptedConduit::ResponseTo(anyHeader, Bytes(4, 0x22));
             lying[3] = 14;
             // Only the start answer, announcing 10 bytes, is queued ahead of the lying answer,
             // which then goes to the first repeat packet.
             ScriptRequestAnswers(carrier, 10, {});
             carrier.QueueAnswer({lying});
         },
         twoRepeats, ""},
        {"more data than announced", [&](ScriptedConduit& carrier) { ScriptRequestAnswers(carrier, 6, {ten}); },
         oneRepeat, ""},
        {"announced size zero", [](ScriptedConduit& carrier) { ScriptRequestAnswers(carrier, 0, {}); }, oneRepeat, ""},
        {"repeat not transmitted",
         [](ScriptedConduit& carrier) {
             ScriptRequestAnswers(carrier, 10, {});
             carrier.QueueAnswer({{}, false});
         },
         {{"RtBlobStart", 0}, {"RtBlobData", 0}},
         "\nMetaCommand ERROR - RepeatCommand packet execution failed"},
    };
    for (const Case& testCase : cases) {
        TarnLinkPrivate::ForgetConduits();
        ScriptedConduit fresh;
        TarnCommandFactory::InstallTargetConduit(&fresh, 1);
        testCase.script(fresh);
        TarnCommand command("RtBlob");
        command.SetupRequestDataCommand();
        command.SetParamUInt32("Header", 5);
        // The trace is always on here, so each non-empty trace text must appear in the output.
        TarnCommandFactory::SetVerbosity(false, true);
        CoutCapture output;
        EXPECT_FALSE(TarnCommandFactory::Execute(command)) << testCase.label;
        TarnCommandFactory::SetVerbosity(false, false);
        EXPECT_EQ(command.GetStatus(), TarnLink::kTLFail) << testCase.label;
        std::uint32_t header = 0;
        EXPECT_TRUE(command.GetParamUInt32("Header", header));
        EXPECT_EQ(header, 5u) << testCase.label << ": the host's parameters stay";
        EXPECT_EQ(Sequence(fresh), testCase.expected) << testCase.label;
        EXPECT_NE(output.Text().find(testCase.trace), std::string::npos) << testCase.label;
    }
}

// The cases show the preference: not supported over time-out, transmit failure over time-out, a
// lone time-out or failure from any one sub-command carrying through, and a packet size error
// reported as plain failure.
TEST_F(MetaCommandTest, MergedStatusPrefersTheMostTellingFailure)
{
    using TarnLink::CommandStatus_t;
    struct Case {
        CommandStatus_t start, repeat, stop, merged;
    };
    const Case cases[] = {
        {TarnLink::kTLSuccess, TarnLink::kTLSuccess, TarnLink::kTLSuccess, TarnLink::kTLSuccess},
        {TarnLink::kTLSuccess, TarnLink::kTLTimeOut, TarnLink::kTLNotSupported, TarnLink::kTLNotSupported},
        {TarnLink::kTLTimeOut, TarnLink::kTLTransmitFailure, TarnLink::kTLSuccess, TarnLink::kTLTransmitFailure},
        {TarnLink::kTLSuccess, TarnLink::kTLSuccess, TarnLink::kTLTimeOut, TarnLink::kTLTimeOut},
        {TarnLink::kTLSuccess, TarnLink::kTLFail, TarnLink::kTLSuccess, TarnLink::kTLFail},
        {TarnLink::kTLPacketSizeError, TarnLink::kTLSuccess, TarnLink::kTLSuccess, TarnLink::kTLFail},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(TarnLinkPrivate::MergeSubCommandStatuses(testCase.start, testCase.repeat, testCase.stop),
                  testCase.merged);
    }
}

// The shipped dictionary's look-up table upload, end to end: its one byte
// stream alone decides the chunks.
TEST_F(MetaCommandTest, ShippedLookUpTableUploadSendsEndToEnd)
{
    // Looks up the shipped LutUpload format; a null result, whether there is no entry or the
    // format is not a meta command, ends the test.
    const auto* shipped =
        dynamic_cast<const TarnLinkPrivate::MetaCommandFormat*>(TarnLinkPrivate::FindCommandFormat("LutUpload"));
    ASSERT_NE(shipped, nullptr);
    // The sub-command names come from the format, so the expected sequences do not depend on them.
    const std::string& start = shipped->StartCommand();
    const std::string& repeat = shipped->RepeatCommand();
    const std::string& stop = shipped->StopCommand();
    struct Case {
        std::size_t tableSize;
        Sent expected;
    };
    // LutData is the only data parameter, so the announced size equals the table size and 3000
    // bytes go out as 2040 and 960.
    const Case cases[] = {
        {3000, {{start, 4}, {repeat, 2040}, {repeat, 960}, {stop, 0}}},
        {2040, {{start, 4}, {repeat, 2040}, {stop, 0}}},
        {4080, {{start, 4}, {repeat, 2040}, {repeat, 2040}, {stop, 0}}},
    };
    for (const Case& testCase : cases) {
        TarnLinkPrivate::ForgetConduits();
        ScriptedConduit fresh;
        TarnCommandFactory::InstallTargetConduit(&fresh, 1);
        const std::string table = Text(testCase.tableSize);
        TarnCommand command("LutUpload");
        command.SetParamByteStream("LutData", table.data(), table.size());

        EXPECT_TRUE(TarnCommandFactory::Execute(command)) << testCase.tableSize;
        EXPECT_EQ(command.GetStatus(), TarnLink::kTLSuccess);
        EXPECT_EQ(Sequence(fresh), testCase.expected) << testCase.tableSize;
        EXPECT_EQ(TotalSizeIn(fresh.Requests().front().packet), testCase.tableSize);
    }
}

} // namespace
