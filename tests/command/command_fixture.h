/*
 * Shared fixtures and helpers for the command tests. PacketOf and SetPacket move bytes between a
 * byte code's packet buffer and a plain byte vector. DictionaryTest starts the factory once per
 * suite, with the embedded dictionary plus the test-only definitions below, and resets verbosity
 * after each test. BothRoadsTest adds a Road parameter: SetUp opens or closes the planned road and
 * TearDown reopens it, so no road state carries into the next test. TARNLINK_ALONG_BOTH_ROADS
 * instantiates a suite once per Road value, with readable names.
 */
#ifndef TARNLINK_TESTS_COMMAND_FIXTURE_H
#define TARNLINK_TESTS_COMMAND_FIXTURE_H

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "command/command_road.h"
#include "dictionary/tcd_parser.h"
#include "tarnlink/TarnCommandByteCode.h"
#include "tarnlink/TarnCommandFactory.h"

using Bytes = std::vector<unsigned char>;

// Returns an empty vector when the byte code has no buffer; otherwise it copies
// ComputeTotalPacketByteCodeLength bytes from the start of that buffer.
inline Bytes PacketOf(const TarnLink::TarnCommandByteCode& byteCode)
{
    unsigned char* buffer = nullptr;
    if (!byteCode.GetPacketByteCodeBuffer(&buffer)) {
        return {};
    }
    return Bytes(buffer, buffer + byteCode.ComputeTotalPacketByteCodeLength());
}

// Clears first, so an empty vector leaves an empty byte code instead of the previous packet; the
// copy is skipped for empty input.
inline void SetPacket(TarnLink::TarnCommandByteCode& byteCode, const Bytes& bytes)
{
    byteCode.Clear();
    if (!bytes.empty()) {
        byteCode.CopyByteCodePacketBuffer(bytes.data(), bytes.size());
    }
}

// Definitions that only the tests need, beside the embedded dictionary.
constexpr char kTestDefinitions[] = R"(
TestWide Tarn
CommandTypeMajor VIDEO
CommandTypeMinor 63
Function 120
DataName Wide RD
DataType INT64
DataName Narrow
DataType INT8
DataName Blob
DataType BYTES
Symbol Minus -2
Symbol Big 300
;
TestNoDataTarn Tarn
CommandTypeMajor VIDEO
CommandTypeMinor 63
Function 121
;
TestNoDataDiag Diag
DiagOpcode 200
;
TestDiagBlob Diag
DiagOpcode 201
DataName Count RD
DataType UINT16
DataName Blob
DataType BYTES
;
)";

// The embedded dictionary and the test definitions, loaded once per suite.
class DictionaryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // ASSERT_TRUE here only returns from SetUpTestSuite. The test definitions are parsed after
        // Initialize into the same dictionary, so every test in the suite sees both sets.
        ASSERT_TRUE(TarnLink::TarnCommandFactory::Initialize());
        std::istringstream definitions(kTestDefinitions);
        ASSERT_TRUE(TarnLinkPrivate::ParseTCDFile(definitions, "command_tests.tcd"));
    }
    static void TearDownTestSuite() { TarnLink::TarnCommandFactory::Terminate(); }
    // Both verbosity flags go back to off after each test, because compile trace also changes
    // which road ChooseRoad picks.
    void TearDown() override { TarnLink::TarnCommandFactory::SetVerbosity(false, false); }
};

// The road a test's compilations and decompilations may take
// (command/command_road.h): the planned one wherever it applies, or the full
// one always. A table run along both pins both roads to its bytes.
enum class Road { kPlannedWhereItApplies, kFullOnly };

class BothRoadsTest : public DictionaryTest, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override { TarnLinkPrivate::SetPlannedRoadOpen(GetParam() == Road::kPlannedWhereItApplies); }
    void TearDown() override
    {
        // Reopens the planned road, the state every non-parameterized test expects, and then
        // chains to the base TearDown for the verbosity reset.
        TarnLinkPrivate::SetPlannedRoadOpen(true);
        DictionaryTest::TearDown();
    }
};

inline const char* RoadText(Road road) { return road == Road::kFullOnly ? "FullRoad" : "PlannedRoad"; }
// Gives the instantiated tests the suffixes PlannedRoad and FullRoad; PrintTo makes gtest show the
// same text when it reports a failing parameter.
inline std::string RoadName(const ::testing::TestParamInfo<Road>& info) { return RoadText(info.param); }
inline void PrintTo(Road road, std::ostream* out) { *out << RoadText(road); }

#define TARNLINK_ALONG_BOTH_ROADS(Suite)                                                                         \
    INSTANTIATE_TEST_SUITE_P(BothRoads, Suite, ::testing::Values(Road::kPlannedWhereItApplies, Road::kFullOnly), \
                             RoadName)

#endif
