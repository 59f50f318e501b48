/*
 * Checks the text form that TarnCommand::WriteParsable writes and TarnCommand::Parse reads back: a
 * head, the command name, then a name, type keyword and value for each parameter, closed by " .
 * ;". ParsedFrom gives Parse only the body after the head, and ParsableOf writes a command out
 * again so that what was parsed can be compared as text. The tests cover the round trip of every
 * value type, how Parse stops on bad input while keeping what it had already read, its refusal of
 * NUL bytes in words and of numbers outside their type, what Parse replaces and what it keeps, and
 * what Dump writes for a command.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tarnlink/TarnCommand.h"

using TarnLink::TarnCommand;

namespace {

std::string ParsableOf(const TarnCommand& command)
{
    std::ostringstream out;
    command.WriteParsable(out);
    return out.str();
}

// Parses the body of a statement, as the trace log's reader does after
// "tarn" and the direction word.
TarnCommand ParsedFrom(const std::string& body)
{
    TarnCommand command;
    std::istringstream in(body);
    command.Parse(in);
    return command;
}

TEST(ParsableTextTest, WritesStatements)
{
    TarnCommand command("AudioHostChanMute");
    // A command with no parameters is still closed by " . ;".
    EXPECT_EQ(ParsableOf(command), "\ntarn send AudioHostChanMute . ;");
    command.SetParamUInt8("HostChannel", 3);
    command.SetParamBySymbol("Mute", "AudioHostChan_MuteOn");
    EXPECT_EQ(ParsableOf(command),
              "\ntarn send AudioHostChanMute HostChannel UINT8 3 Mute SYMBOL AudioHostChan_MuteOn . ;");
    command.SetupRequestDataCommand();
    // The request form is written with the "request" word and, as expected here, without the two
    // parameters set above.
    EXPECT_EQ(ParsableOf(command), "\ntarn request AudioHostChanMute . ;");

    TarnCommand wide("Wide");
    wide.SetParamInt64("A", -2);
    wide.SetParamUInt64("B", 1ull << 32);
    wide.SetParamInt8("C", -1);
    wide.SetParamByteStream("D", "a c", 3);
    // 64-bit values are written as two 32-bit halves, the high half signed and then the low half
    // unsigned: −2 gives −1 and 4294967294, and 1 << 32 gives 1 and 0. BYTES writes the count and
    // then the raw bytes, so the space inside "a c" stays part of the data.
    EXPECT_EQ(ParsableOf(wide), "\ntarn send Wide A INT64 -1 4294967294 B UINT64 1 0 C INT8 -1 D BYTES 3 a c . ;");
}

TEST(ParsableTextTest, EveryValueTypeRoundTrips)
{
    TarnCommand command("Everything");
    command.SetParamInt8("I8", -5);
    command.SetParamUInt8("U8", 250);
    command.SetParamInt16("I16", -30000);
    command.SetParamUInt16("U16", 65535);
    command.SetParamInt32("I32", -2000000000);
    command.SetParamUInt32("U32", 4000000000u);
    command.SetParamInt64("I64", -2);
    command.SetParamUInt64("U64", 0xFFFFFFFF00000001ull);
    // These bytes include a space, a newline, '.', ';' and a NUL, any of which would end or break
    // a word, so the round trip shows that counted bytes come through unchanged.
    command.SetParamByteStream("Bytes", " \n.;\0x", 6);
    command.SetParamBySymbol("Sym", "SR_48000Hz");

    const std::string text = ParsableOf(command);
    const std::string prefix = "\ntarn send ";
    // rfind with position 0 succeeds only when the text starts with the prefix; the prefix is
    // stripped because Parse takes the body only.
    ASSERT_EQ(text.rfind(prefix, 0), 0u);
    const TarnCommand parsed = ParsedFrom(text.substr(prefix.size()));
    // The rewritten text matching the original means every name, type, value and their order came
    // through the round trip.
    EXPECT_EQ(ParsableOf(parsed), text);
    EXPECT_TRUE(parsed.IsParamSetBySymbolEqualTo("Sym", "SR_48000Hz"));
    std::int64_t wide = 0;
    EXPECT_TRUE(parsed.GetParamInt64("I64", wide));
    EXPECT_EQ(wide, -2);
}

TEST(ParsableTextTest, ParseStopsQuietlyAndKeepsWhatItRead)
{
    struct Case {
        const char* what;
        std::string body;
        const char* rewritten;
    };
    // Traces: a zero-length stream drops Data and reading goes on; FLOAT drops Mute without taking
    // a value, so "2" is then read as the next name with UINT8 7; "loud" ends the parse before
    // Gain is set, so Mute after it is lost too; text that ends with no full stop keeps what was
    // read; and empty text leaves an empty name, which gives the two spaces.
    const Case cases[] = {
        {"zero-length byte stream", "Cmd Data BYTES 0 Mute UINT8 1 . ;", "\ntarn send Cmd Mute UINT8 1 . ;"},
        {"unknown keyword", "Cmd Mute FLOAT 2 UINT8 7 . ;", "\ntarn send Cmd 2 UINT8 7 . ;"},
        {"no full stop", "Cmd Mute UINT8 1", "\ntarn send Cmd Mute UINT8 1 . ;"},
        {"missing keyword", "Cmd Mute", "\ntarn send Cmd . ;"},
        {"malformed number", "Cmd Gain INT32 loud Mute UINT8 1 . ;", "\ntarn send Cmd . ;"},
        {"missing 64-bit halves", "Cmd A UINT64", "\ntarn send Cmd A UINT64 4294967295 0 . ;"},
        // A count beyond the text reads what is there and sets nothing.
        {"byte count beyond the text", "Cmd Data BYTES 4000000000 abc", "\ntarn send Cmd . ;"},
        {"byte stream cut short", "Cmd Data BYTES 5 abc", "\ntarn send Cmd . ;"},
        {"empty text", "", "\ntarn send  . ;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParsableOf(ParsedFrom(c.body)), c.rewritten);
    }
}

// Kept as read, as SetParamBySymbol keeps it: the compilation refuses it.
TEST(ParsableTextTest, OverlongSymbolIsKeptWhole)
{
    const std::string statement = "Cmd S SYMBOL " + std::string(255, 's') + " . ;";
    // All 255 bytes are written back unchanged.
    EXPECT_EQ(ParsableOf(ParsedFrom(statement)), "\ntarn send " + statement);
}

// A word with a NUL byte fails the stream and is not stored, neither cut at
// the NUL nor whole; what came before stays set.
TEST(ParsableTextTest, ParseRefusesWordsHoldingNulBytes)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string body;
        const char* rewritten;
    };
    // ".\0" is not the full stop, so it is read as a name and refused, while A stays; a NUL inside
    // the keyword refuses A itself.
    const Case cases[] = {
        {"full stop and NUL as a name", "Cmd A UINT8 5 .\0 UINT8 1 Mute UINT8 1 . ;"s, "\ntarn send Cmd A UINT8 5 . ;"},
        {"name starting with NUL", "Cmd \0Mute UINT8 1 . ;"s, "\ntarn send Cmd . ;"},
        {"NUL inside a symbol", "Cmd A UINT8 5 S SYMBOL SR_48\0kHz . ;"s, "\ntarn send Cmd A UINT8 5 . ;"},
        {"NUL inside a keyword", "Cmd A UINT8\0 5 . ;"s, "\ntarn send Cmd . ;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TarnCommand command;
        std::istringstream in(c.body);
        command.Parse(in);
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(ParsableOf(command), c.rewritten);
    }

    TarnCommand named("Kept");
    named.SetParamUInt8("Stale", 1);
    std::istringstream in("Audio\0Mute . ;"s);
    named.Parse(in);
    EXPECT_TRUE(in.fail());
    // The old name stays, but Stale is gone: the parameters are cleared even though the new name
    // is refused.
    EXPECT_EQ(ParsableOf(named), "\ntarn send Kept . ;");

    // Bytes of a byte stream are counted, not words: a NUL among them is data.
    std::istringstream bytes("Cmd Data BYTES 3 a\0b . ;"s);
    TarnCommand withBytes;
    withBytes.Parse(bytes);
    EXPECT_FALSE(bytes.fail());
    // The NUL counted inside the stream is kept and written back as data.
    EXPECT_EQ(ParsableOf(withBytes), "\ntarn send Cmd Data BYTES 3 a\0b . ;"s);
}

// A number outside its type's range fails the stream and is not set (wrapped,
// it would send another value than the text says); what came before stays.
TEST(ParsableTextTest, ParseRefusesNumbersOutsideTheirType)
{
    // Each value goes to parameter A, after Kept. A 64-bit value takes two words, and each half
    // must fit its own 32-bit range, high half signed and low half unsigned, so 2147483648 as an
    // INT64 high half is refused, and so is a negative BYTES count.
    const char* const outside[] = {
        "INT8 -129",           "INT8 128",          "UINT8 256",           "UINT8 -1",
        "UINT8 999",           "INT16 32768",       "UINT16 65536",        "UINT16 -1",
        "INT32 -2147483649",   "UINT32 4294967296", "UINT32 -1",           "INT64 2147483648 0",
        "INT64 -1 4294967296", "UINT64 -1 0",       "UINT64 0 4294967296", "BYTES -1 x"};
    for (const char* value : outside) {
        SCOPED_TRACE(value);
        TarnCommand command;
        std::istringstream in(std::string("Cmd Kept UINT8 5 A ") + value + " . ;");
        command.Parse(in);
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(ParsableOf(command), "\ntarn send Cmd Kept UINT8 5 . ;");
    }
    // The smallest or largest value of each type is accepted and written back unchanged;
    // -2147483648 is the lowest INT64 high half.
    const TarnCommand limits = ParsedFrom("Cmd A INT8 -128 B UINT8 255 C INT16 -32768 D UINT16 65535 "
                                          "E INT32 -2147483648 F UINT32 4294967295 G INT64 -2147483648 0 . ;");
    EXPECT_EQ(ParsableOf(limits), "\ntarn send Cmd A INT8 -128 B UINT8 255 C INT16 -32768 D UINT16 65535 "
                                  "E INT32 -2147483648 F UINT32 4294967295 G INT64 -2147483648 0 . ;");
}

TEST(ParsableTextTest, ParseReplacesParametersButKeepsDirectionAndStatus)
{
    TarnCommand command("Old", 3);
    command.SetupRequestDataCommand();
    command.SetStatus(TarnLink::kTLTimeOut);
    command.SetParamUInt8("Stale", 1);
    std::istringstream in("AudioHostChanMute HostChannel UINT8 3 . ;");
    // Parse replaces the name and the parameters; the request direction, conduit 3 and kTLTimeOut
    // stay as set before.
    command.Parse(in);
    EXPECT_STREQ(command.GetCommandName(), "AudioHostChanMute");
    EXPECT_FALSE(command.IsParamSet("Stale"));
    EXPECT_TRUE(command.IsParamSet("HostChannel"));
    EXPECT_TRUE(command.IsRequestDataCommand());
    EXPECT_EQ(command.GetConduitID(), 3);
    EXPECT_EQ(command.GetStatus(), TarnLink::kTLTimeOut);
    std::string rest;
    in >> rest;
    // Parse stops after the full stop, so ";" is left in the stream for the caller to read.
    EXPECT_EQ(rest, ";");
}

TEST(CommandDumpTest, DescribesEveryValue)
{
    TarnCommand command("AudioHostChanMute");
    command.SetParamUInt8("HostChannel", 3);
    command.SetParamInt64("Wide", -2);
    command.SetParamByteStream("Empty", nullptr, 0);
    command.SetParamByteStream("Data", "ab", 2);
    command.SetParamBySymbol("Mute", "AudioHostChan_MuteOn");
    command.SetStatus(TarnLink::kTLSuccess);
    std::ostringstream out;
    command.Dump(out);
    // Types are named by their C++ types, a 64-bit value is shown as its Hi32 and Lo32 halves, and
    // an empty stream is shown by a marker word.
    EXPECT_EQ(out.str(), "\nDump of TarnCommand : \nName: AudioHostChanMute\nParamters:"
                         "\n\t Param: HostChannel Type: unsigned char Value: 3"
                         "\n\t Param: Wide Type: long long Value:  Hi32: -1 Lo32: 4294967294"
                         "\n\t Param: Empty Type: std::vector<char> Value:  Length: 0 Bytes:  !@EMPTY@! "
                         "\n\t Param: Data Type: std::vector<char> Value:  Length: 2 Bytes: ab"
                         "\n\t Param: Mute Type: std::string Value: AudioHostChan_MuteOn"
                         "\nSend Command: true\nStatus: kTLSuccess\n");
    // Dump writes "true" for the send direction but leaves the stream's boolalpha flag off
    // afterwards.
    EXPECT_FALSE(out.flags() & std::ios::boolalpha);

    command.SetStatus(static_cast<TarnLink::CommandStatus_t>(14));
    std::ostringstream bogus;
    command.Dump(bogus);
    // For the same out-of-range status, Dump writes "UNKNOWN ENUM", while
    // GetStatusAsStringConstant gives BOGUS_TL_STATUS.
    EXPECT_NE(bogus.str().find("\nStatus: UNKNOWN ENUM\n"), std::string::npos);
}

} // namespace
