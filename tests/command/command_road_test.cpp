#include <gtest/gtest.h>

#include <cstdint>

#include "command/command_road.h"
#include "command/command_state.h"
#include "command_fixture.h"
#include "diagnostics/tarn_assert.h"
#include "lifecycle/library_state.h"

using TarnLink::TarnCommand;
using TarnLink::TarnCommandFactory;
using TarnLinkPrivate::ChooseRoad;
using TarnLinkPrivate::CodecStep;
using TarnLinkPrivate::RoadReason;
using TarnLinkPrivate::StateOf;

namespace {

class CommandRoadTest : public DictionaryTest {
protected:
    static RoadReason ReasonFor(const char* name, CodecStep step)
    {
        const TarnCommand command(name);
        return ChooseRoad(StateOf(command), step).reason;
    }
};

TEST_F(CommandRoadTest, EachCommandAndStepTakesItsRoadForItsReason)
{
    struct Case {
        const char* name;
        CodecStep step;
        RoadReason reason;
    };
    const Case cases[] = {
        {"AudioHostChanMute", CodecStep::kCompile, RoadReason::kPlanned},
        {"AudioHostChanMute", CodecStep::kDecompile, RoadReason::kPlanned},
        {"HAGetDeviceInfo", CodecStep::kCompile, RoadReason::kPlanned},
        {"DiagAudioTone", CodecStep::kCompile, RoadReason::kPlanned},
        {"DiagAudioTone", CodecStep::kDecompile, RoadReason::kNotTarnAnswer},
        {"Nope", CodecStep::kCompile, RoadReason::kNotLaidOut},
        {"Nope", CodecStep::kDecompile, RoadReason::kNotLaidOut},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReasonFor(c.name, c.step), c.reason) << c.name;
    }
}

TEST_F(CommandRoadTest, ThePlannedRoadFollowsTheCommandsOwnDefinition)
{
    const TarnCommand command("AudioHostChanMute");
    const auto choice = ChooseRoad(StateOf(command), CodecStep::kCompile);
    ASSERT_NE(choice.definition, nullptr);
    EXPECT_EQ(choice.definition->Name(), "AudioHostChanMute");
    // An unknown command gets a null definition, so a caller must check for null before using it.
    EXPECT_EQ(ChooseRoad(StateOf(TarnCommand("Nope")), CodecStep::kCompile).definition, nullptr);
}

TEST_F(CommandRoadTest, TraceClosedRoadAndAnUninitializedLibraryEachSendCallsTheFullRoad)
{
    // Each switch is set, read through one call, and restored at once, so only that one reason
    // changes and the next check starts from the normal state.
    TarnCommandFactory::SetVerbosity(false, true);
    EXPECT_EQ(ReasonFor("AudioHostChanMute", CodecStep::kCompile), RoadReason::kCompileTrace);
    TarnCommandFactory::SetVerbosity(false, false);

    TarnLinkPrivate::SetPlannedRoadOpen(false);
    EXPECT_EQ(ReasonFor("AudioHostChanMute", CodecStep::kDecompile), RoadReason::kPlannedRoadClosed);
    TarnLinkPrivate::SetPlannedRoadOpen(true);

    // The saved count is put back before the check, so a failed expectation cannot leave the
    // library looking uninitialized for TearDown.
    const std::uint32_t count = TarnLinkPrivate::InitCount();
    TarnLinkPrivate::SetInitCount(0);
    const RoadReason uninitialized = ReasonFor("AudioHostChanMute", CodecStep::kCompile);
    TarnLinkPrivate::SetInitCount(count);
    EXPECT_EQ(uninitialized, RoadReason::kNotInitialized);
}

TEST(InvariantCheckTest, ABrokenInvariantStopsADebugBuildAndPassesOtherwise)
{
    // A failing check in a debug build aborts with "invariant broken: " followed by the expression
    // text. In other builds TARN_ALWAYS and TARN_NEVER just yield the condition's value, for
    // example TARN_NEVER(laidOut == 2) is true.
    const int laidOut = 2;
    TARN_ASSERT(laidOut == 2);
    EXPECT_TRUE(TARN_ALWAYS(laidOut == 2));
    EXPECT_FALSE(TARN_NEVER(laidOut == 3));
#ifdef TARNLINK_DEBUG_ASSERTIONS
    EXPECT_DEATH(TARN_ASSERT(laidOut == 3), "invariant broken: laidOut == 3");
    // The cast discards the macro's value, so EXPECT_DEATH gets a plain statement.
    EXPECT_DEATH(static_cast<void>(TARN_NEVER(laidOut == 2)), "invariant broken: laidOut == 2");
#else
    EXPECT_FALSE(TARN_ALWAYS(laidOut == 3));
    EXPECT_TRUE(TARN_NEVER(laidOut == 2));
#endif
}

} // namespace
