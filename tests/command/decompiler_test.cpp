#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "command_fixture.h"
#include "support/cout_capture.h"

using TarnLink::CommandStatus_t;
using TarnLink::TarnCommand;
using TarnLink::TarnCommandByteCode;
using TarnLink::TarnCommandFactory;

namespace {

class DecompilerTest : public BothRoadsTest {
protected:
    // Decompiles packet into command; gives the result, the status out-value in status_.
    bool Decompile(TarnCommand& command, const Bytes& packet, bool lenient = false)
    {
        // response_ is reused by every call in a test; SetPacket replaces its content each time,
        // so nothing from an earlier packet is carried over.
        SetPacket(response_, packet);
        // Resetting before each call is what lets a test see whether the call wrote the out-status
        // at all; MetaCommandIsRefused relies on status_ still being kTLFail afterwards.
        status_ = TarnLink::kTLFail;
        return TarnCommandFactory::DecompileTarnByteCode(command, response_, &status_, lenient);
    }

    static TarnCommand Request(const char* name)
    {
        TarnCommand command(name);
        command.SetupRequestDataCommand();
        command.SetParamUInt8("Marker", 99);
        return command;
    }

    TarnCommandByteCode response_;
    CommandStatus_t status_ = TarnLink::kTLFail;
};
TARNLINK_ALONG_BOTH_ROADS(DecompilerTest);

TEST_P(DecompilerTest, ReadsTheWorkedResponses)
{
    TarnCommand mute = Request("AudioHostChanMute");
    // The length field in bytes 2 and 3 is 0x0006 and counts the bytes after the 4-byte head, so 4
    // + 6 = 10, the packet size. Parameters start at the ninth byte, which gives HostChannel 0x05
    // and Mute 0x01.
    ASSERT_TRUE(Decompile(mute, {0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2F, 0x00, 0x00, 0x05, 0x01}));
    EXPECT_EQ(status_, TarnLink::kTLSuccess);
    EXPECT_EQ(mute.GetStatus(), TarnLink::kTLSuccess);
    unsigned char channel = 0;
    unsigned char value = 0;
    EXPECT_TRUE(mute.GetParamUInt8("HostChannel", channel));
    EXPECT_TRUE(mute.GetParamUInt8("Mute", value));
    EXPECT_EQ(channel, 5);
    EXPECT_EQ(value, 1);
    // A successful answer replaces every parameter, so the Marker set by Request is gone.
    EXPECT_FALSE(mute.IsParamSet("Marker"));

    TarnCommand info = Request("HAGetDeviceInfo");
    // Length 0x000B gives 4 + 11 = 15 bytes. After SlotNumber 0x02 and BoardID 0x07, the bytes
    // 0x00 0x03 are read high byte first as BoardVersionLength 3, and the three bytes left fill
    // BoardVersion.
    ASSERT_TRUE(
        Decompile(info, {0x0B, 0x0B, 0x00, 0x0B, 0x40, 0x69, 0x00, 0x00, 0x02, 0x07, 0x00, 0x03, 0x31, 0x2E, 0x30}));
    unsigned char slot = 0;
    unsigned char board = 0;
    short versionLength = 0;
    char version[8] = {};
    std::size_t length = 0;
    EXPECT_TRUE(info.GetParamUInt8("SlotNumber", slot));
    EXPECT_TRUE(info.GetParamUInt8("BoardID", board));
    EXPECT_TRUE(info.GetParamInt16("BoardVersionLength", versionLength));
    EXPECT_TRUE(info.GetParamByteStream("BoardVersion", version, sizeof(version), &length));
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(board, 7);
    EXPECT_EQ(versionLength, 3);
    EXPECT_EQ(std::string(version, length), "1.0");
}

TEST_P(DecompilerTest, AnswerReplacesEveryEarlierValueInDefinitionOrder)
{
    // Set in the other order, Mute by symbol, beside a name the definition
    // lacks; read leniently, so that the text form lists what was read.
    TarnCommand mute("AudioHostChanMute");
    mute.SetParamBySymbol("Mute", "AudioHostChan_MuteOn");
    mute.SetParamUInt8("Marker", 99);
    mute.SetParamUInt8("HostChannel", 2);
    // The text written below shows that the symbol set for Mute was replaced by a plain UINT8, and
    // that Marker was dropped.
    ASSERT_TRUE(Decompile(mute, {0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2E, 0x00, 0x00, 0x05, 0x00}, true));
    EXPECT_FALSE(mute.IsParamSetBySymbol("Mute"));
    std::ostringstream text;
    mute.WriteParsable(text);
    // HostChannel comes before Mute as the definition orders them, although they were set in the
    // reverse order above.
    EXPECT_EQ(text.str(), "\ntarn send AudioHostChanMute HostChannel UINT8 5 Mute UINT8 0 . ;");

    // A response one value short leaves the command without the missing one.
    ASSERT_TRUE(Decompile(mute, {0x0B, 0x0B, 0x00, 0x05, 0x40, 0x2E, 0x00, 0x00, 0x07}, true));
    text.str("");
    mute.WriteParsable(text);
    EXPECT_EQ(text.str(), "\ntarn send AudioHostChanMute HostChannel UINT8 7 . ;");
}

TEST_P(DecompilerTest, AnswerReplacesByteStreamsHeldInIntegerParameters)
{
    // A stream in the first or the last parameter: the answer's integers
    // replace it either way, in definition order.
    for (const char* streamParameter : {"HostChannel", "Mute"}) {
        TarnCommand mute("AudioHostChanMute");
        mute.SetParamUInt8("HostChannel", 2);
        mute.SetParamUInt8("Mute", 0);
        mute.SetParamByteStream(streamParameter, "xyz", 3);
        ASSERT_TRUE(Decompile(mute, {0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2E, 0x00, 0x00, 0x05, 0x01}, true))
            << streamParameter;
        std::ostringstream text;
        mute.WriteParsable(text);
        EXPECT_EQ(text.str(), "\ntarn send AudioHostChanMute HostChannel UINT8 5 Mute UINT8 1 . ;") << streamParameter;
    }
}

TEST_P(DecompilerTest, HardwareVerdictsLeaveTheParameters)
{
    struct Case {
        unsigned char statusByte;
        CommandStatus_t status;
    };
    // The status byte at index 7 is mapped to the command's status; any byte not listed here, such
    // as 0x01 or 0x33, maps to kTLFail.
    const Case cases[] = {{0x02, TarnLink::kTLNotSupported},
                          {0xFF, TarnLink::kTLTimeOut},
                          {0xF0, TarnLink::kTLTransmitFailure},
                          {0x01, TarnLink::kTLFail},
                          {0x33, TarnLink::kTLFail}};
    for (const Case& c : cases) {
        TarnCommand command = Request("AudioHostChanMute");
        // An 8-byte packet whose length field is 4 carries a status but no data. The call still
        // returns true with status_ kTLSuccess, because the hardware's verdict goes into the
        // command's status and not into the call's result.
        EXPECT_TRUE(Decompile(command, {0x0B, 0x0B, 0x00, 0x04, 0x40, 0x2F, 0x00, c.statusByte}));
        EXPECT_EQ(command.GetStatus(), c.status);
        EXPECT_EQ(status_, TarnLink::kTLSuccess);
        // A verdict other than success leaves the earlier parameters in place.
        EXPECT_TRUE(command.IsParamSet("Marker"));
    }
}

TEST_P(DecompilerTest, MalformedResponsesFail)
{
    struct Case {
        const char* what;
        const char* name;
        Bytes packet;
        CommandStatus_t status;
        // True where the failure comes after the command's parameters were cleared.
        bool paramsCleared;
    };
    const Case cases[] = {
        {"empty", "AudioHostChanMute", {}, TarnLink::kTLPacketSizeError, false},
        {"seven bytes",
         "AudioHostChanMute",
         {0x0B, 0x0B, 0x00, 0x04, 0x40, 0x2F, 0x00},
         TarnLink::kTLPacketSizeError,
         false},
        {"no transport mark",
         "AudioHostChanMute",
         {0x0B, 0x0C, 0x00, 0x04, 0x40, 0x2F, 0x00, 0x00},
         TarnLink::kTLInvalidTransportHeader,
         false},
        {"length field below 4",
         "AudioHostChanMute",
         {0x0B, 0x0B, 0x00, 0x03, 0x40, 0x2F, 0x00, 0x00},
         TarnLink::kTLInvalidTransportHeader,
         false},
        {"Diag response under 36 bytes", "DiagAudioTone", Bytes(35, 0x00), TarnLink::kTLInvalidOpcode, false},
        {"ends before a fixed-size parameter",
         "AudioHostChanMute",
         {0x0B, 0x0B, 0x00, 0x05, 0x40, 0x2F, 0x00, 0x00, 0x05},
         TarnLink::kTLDecompileMissingParameterData,
         true},
        // The length field promises more than the response holds: only the bytes there are read.
        {"length field beyond the response",
         "AudioHostChanMute",
         {0x0B, 0x0B, 0x00, 0x20, 0x40, 0x2F, 0x00, 0x00, 0x05},
         TarnLink::kTLDecompileMissingParameterData,
         true},
        {"Diag response too short for its parameter", "DiagAudioTone", Bytes(37, 0x00),
         TarnLink::kTLDecompileMissingParameterData, true},
        {"unknown command",
         "NoSuchCommand",
         {0x0B, 0x0B, 0x00, 0x04, 0x40, 0x2F, 0x00, 0x00},
         TarnLink::kTLCommandFormatNotFound,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TarnCommand command = Request(c.name);
        EXPECT_FALSE(Decompile(command, c.packet));
        EXPECT_EQ(status_, c.status);
        // Failures found before the header is accepted leave the command as Request built it:
        // Marker set and status kTLFail. Later failures come after the status byte 0x00 was
        // applied as kTLSuccess and the parameters were cleared; this holds even when the
        // definition lookup itself fails, as with NoSuchCommand.
        EXPECT_EQ(command.IsParamSet("Marker"), !c.paramsCleared);
        EXPECT_EQ(command.GetStatus(), c.paramsCleared ? TarnLink::kTLSuccess : TarnLink::kTLFail);
    }
}

TEST_P(DecompilerTest, ReadsOnlyTheBytesTheResponseHolds)
{
    // Length field 0x40 over a 15-byte response: the byte stream takes the 3 bytes there.
    TarnCommand longField = Request("HAGetDeviceInfo");
    // Data starts at byte 12, after SlotNumber, BoardID and the two-byte BoardVersionLength. Since
    // 4 + 64 is more than 15, the end of the packet bounds it, which leaves 15 − 12 = 3 bytes.
    ASSERT_TRUE(Decompile(longField,
                          {0x0B, 0x0B, 0x00, 0x40, 0x40, 0x69, 0x00, 0x00, 0x02, 0x07, 0x00, 0x03, 0x31, 0x2E, 0x30}));
    std::size_t length = 0;
    EXPECT_TRUE(longField.GetParamByteStreamLength("BoardVersion", &length));
    EXPECT_EQ(length, 3u);

    // A length field shorter than the response bounds the data; what follows is ignored.
    TarnCommand shortField = Request("HAGetDeviceInfo");
    // Here 4 + 10 = 14 bytes count, so the stream gets 14 − 12 = 2 bytes even though
    // BoardVersionLength still reads 3: the stream's size comes from the bytes left, not from that
    // parameter.
    ASSERT_TRUE(Decompile(shortField,
                          {0x0B, 0x0B, 0x00, 0x0A, 0x40, 0x69, 0x00, 0x00, 0x02, 0x07, 0x00, 0x03, 0x31, 0x2E, 0x30}));
    EXPECT_TRUE(shortField.GetParamByteStreamLength("BoardVersion", &length));
    EXPECT_EQ(length, 2u);

    // Nothing left for the byte stream: it is set empty.
    TarnCommand noStream = Request("HAGetDeviceInfo");
    // Here 4 + 8 = 12 bytes end right after BoardVersionLength, so 0 bytes are left.
    ASSERT_TRUE(Decompile(noStream, {0x0B, 0x0B, 0x00, 0x08, 0x40, 0x69, 0x00, 0x00, 0x02, 0x07, 0x00, 0x03}));
    EXPECT_TRUE(noStream.GetParamByteStreamLength("BoardVersion", &length));
    EXPECT_EQ(length, 0u);

    // A response longer than any packet, to a definition whose data vary in
    // size: the stream takes all of it.
    TarnCommand oversized("HAGetDeviceInfo");
    oversized.SetupRequestDataCommand();
    // 0x0BBC is 3004, and 4 + 3004 = 3008 matches the resized vector; 3008 − 12 = 2996 bytes of
    // 'v' go to the stream.
    Bytes big = {0x0B, 0x0B, 0x0B, 0xBC, 0x40, 0x69, 0x00, 0x00, 0x02, 0x07, 0x00, 0x03};
    big.resize(3008, 'v');
    ASSERT_TRUE(Decompile(oversized, big));
    EXPECT_TRUE(oversized.GetParamByteStreamLength("BoardVersion", &length));
    EXPECT_EQ(length, 2996u);

    // A Diag response's data runs to its end, whatever its own length field says.
    TarnCommand diag = Request("TestDiagBlob");
    // The first 36 bytes are taken as the Diag response's head. Count reads 0x01 0x02 high byte
    // first as 0x0102, and Blob takes the 2 bytes left, even though the zeroed length field in the
    // head says nothing about them.
    Bytes packet(36, 0x00);
    packet.insert(packet.end(), {0x01, 0x02, 'x', 'y'});
    ASSERT_TRUE(Decompile(diag, packet));
    unsigned short count = 0;
    EXPECT_TRUE(diag.GetParamUInt16("Count", count));
    EXPECT_EQ(count, 0x0102);
    EXPECT_TRUE(diag.GetParamByteStreamLength("Blob", &length));
    EXPECT_EQ(length, 2u);
}

TEST_P(DecompilerTest, SendResponsesAndLenience)
{
    const Bytes longResponse{0x0B, 0x0B, 0x00, 0x06, 0x40, 0x2E, 0x00, 0x00, 0x05, 0x01};
    TarnCommand send("AudioHostChanMute");
    send.SetParamUInt8("Marker", 1);
    // For a send command, an 8-byte answer carries only the status; the parameters, Marker
    // included, stay as they were.
    EXPECT_TRUE(Decompile(send, {0x0B, 0x0B, 0x00, 0x04, 0x40, 0x2E, 0x00, 0x00}));
    EXPECT_EQ(send.GetStatus(), TarnLink::kTLSuccess);
    EXPECT_TRUE(send.IsParamSet("Marker"));

    // The second flag turns on the factory-wide trace that CoutCapture collects; it is turned off
    // again right after, so the setting does not reach output that comes later.
    TarnCommandFactory::SetVerbosity(false, true);
    {
        CoutCapture output;
        // Read strictly, a 10-byte answer to a send command only prints a warning; its data is not
        // decoded, so Marker stays.
        EXPECT_TRUE(Decompile(send, longResponse));
        EXPECT_EQ(output.Text(), "\nWARNING - Response packet for a Send Command was longer than 2 byte standard - "
                                 "extra data ignored");
    }
    TarnCommandFactory::SetVerbosity(false, false);
    EXPECT_TRUE(send.IsParamSet("Marker"));

    // Lenient: a send command's response is decoded too, and a short one still succeeds.
    EXPECT_TRUE(Decompile(send, longResponse, true));
    unsigned char mute = 0;
    // Decoding the send command's answer replaced its parameters, Marker among them, with the
    // definition's values.
    EXPECT_TRUE(send.GetParamUInt8("Mute", mute));
    EXPECT_EQ(mute, 1);
    TarnCommand request = Request("AudioHostChanMute");
    // A 9-byte answer to a request that lacks Mute fails when read strictly but succeeds here.
    EXPECT_TRUE(Decompile(request, {0x0B, 0x0B, 0x00, 0x05, 0x40, 0x2F, 0x00, 0x00, 0x05}, true));
    EXPECT_EQ(status_, TarnLink::kTLSuccess);
}

TEST_P(DecompilerTest, MetaCommandIsRefused)
{
    TarnCommand command("LutUpload");
    command.SetStatus(TarnLink::kTLTimeOut);
    CoutCapture output;
    // The call refuses LutUpload as a MetaCommand and returns false without changing anything: the
    // command keeps kTLTimeOut, and status_ keeps the kTLFail the helper set.
    EXPECT_FALSE(Decompile(command, {0x0B, 0x0B, 0x00, 0x04, 0x40, 0x2E, 0x00, 0x00}));
    EXPECT_EQ(command.GetStatus(), TarnLink::kTLTimeOut);
    EXPECT_EQ(status_, TarnLink::kTLFail);
    EXPECT_EQ(output.Text(),
              "\n<-> ERROR Attempted to Decompile a MetaCommand - MetaCommands can only be Execute(d)!\n");
}

TEST_P(DecompilerTest, CompileTraceOfFailures)
{
    struct Case {
        const char* name;
        Bytes packet;
        const char* expected;
    };
    // Each case fails at a different stage, and the text pins the exact message printed for that
    // stage; the parameter failure first prints the line for the parameter it was reading.
    const Case cases[] = {
        {"AudioHostChanMute", {0x0B}, "\nERROR - Bytecode Decompile could not set up packetNum: 0"},
        {"DiagAudioTone", Bytes(8, 0x00),
         "\nERROR - Bytecode Decompile could not decompile Diag opcode - packetNum: 0"},
        {"AudioHostChanMute",
         {0x0C, 0x0B, 0x00, 0x04, 0x40, 0x2F, 0x00, 0x00},
         "\nERROR - Transport header for packet not marked with BOB Command ID"
         "\nERROR - Bytecode Decompile could not decode transport header - packetNum: 0"},
        {"AudioHostChanMute",
         {0x0B, 0x0B, 0x00, 0x05, 0x40, 0x2F, 0x00, 0x00, 0x05},
         "\n\tReading Parameter : HostChannel Type : UINT8 NumBytes: 1"
         "\nERROR - Decompiling parameters failed - Command: AudioHostChanMute"},
        {"NoSuchCommand",
         {0x0B, 0x0B, 0x00, 0x04, 0x40, 0x2F, 0x00, 0x00},
         "\nERROR - Could not find TarnCommandFormat - Command: NoSuchCommand"},
    };
    TarnCommandFactory::SetVerbosity(false, true);
    for (const Case& c : cases) {
        TarnCommand command = Request(c.name);
        // A new capture for each case means the text compared holds only that call's output.
        CoutCapture output;
        EXPECT_FALSE(Decompile(command, c.packet));
        EXPECT_EQ(output.Text(), c.expected);
    }
}

} // namespace
