/*
 * Checks how the hardware-capabilities manager picks and builds the current capability set from
 * what a fake device reports over an installed conduit. Each test sets up a FakeHardware, attaches
 * its conduit, runs detection through TarnHWCapsManager::Instance() or UpdateHWCaps(), and checks
 * three things: the exact diagnostic text written to standard output, the sequence of commands the
 * device received, and the chosen set with any option sets merged into it. The HWCapsTest fixture
 * supplies Create, LoadAndCreate, SetUp and TearDown. Several tests call TearDown then SetUp again
 * so that each case starts from a fresh manager.
 */
#include <string>
#include <vector>

#include "dictionary/command_registry.h"
#include "fake_hardware.h"
#include "hwcaps_fixture.h"
#include "tarnlink/TarnHWCapsQueries.h"

namespace {

using Names = std::vector<std::string>;

// Detection output is compared as a whole string, so the leading newline here is part of the
// expected text, and kNotMapped has none.
const char kNoSetFound[] = "\nTarnHWCapsManager::CreateMyHWCaps No HWCaps file found setting to NULL";
const char kNotMapped[] = "TarnHWCapsManager::AddTarnHWCapsToMap - Failed to AddTarnHWCapsToMap";

class DetectionTest : public HWCapsTest {
protected:
    // Conduit id 1 is the default. The override test installs two devices under ids 1 and 2 so
    // that it can switch between them.
    void Attach(FakeHardware& hardware, std::int32_t conduitId = 1)
    {
        TarnLink::TarnCommandFactory::InstallTargetConduit(&hardware.conduit, conduitId);
    }

    // Runs detection on the current conduit; gives what it wrote.
    static std::string Detect()
    {
        CoutCapture output;
        // Creating the instance is what runs detection here. The returned pointer is not needed
        // because Current() reads the set again afterwards.
        TarnHWCapsManager::Instance();
        return output.Text();
    }

    // Returns null when no set is current. Tests that go on to dereference it assert non-null
    // first.
    static const TarnHWCaps* Current() { return TarnHWCapsManager::Instance()->GetHWCapsPtr().Get(); }

    // Every default property of the option type is in the current set, with
    // the option's value when overwrite is set.
    static void ExpectMergedFrom(const char* optionType, bool overwrite)
    {
        // The option set is built on its own, apart from the detected set, so its properties and
        // values serve as the reference.
        HWCapsHandle option = Create(optionType);
        // Without registered data the option could report no properties, and the loop below would
        // then pass without checking anything.
        ASSERT_NE(TarnLinkPrivate::RegisteredDataOf(*option), nullptr) << optionType;
        for (std::size_t n = 0; n < option->GetNumProperties(nullptr); ++n) {
            char name[256];
            ASSERT_TRUE(option->GetNthPropertyName(n, sizeof name, name, nullptr));
            EXPECT_TRUE(Current()->HasProperty(name, nullptr)) << optionType << " " << name;
            char expected[256] = {};
            char actual[256] = {};
            // Values are compared only when overwrite is expected and the option itself yields a
            // string for the property. Otherwise only the property's presence is checked.
            if (overwrite && option->GetPropertyAsString(name, sizeof expected, expected, nullptr)) {
                EXPECT_TRUE(Current()->GetPropertyAsString(name, sizeof actual, actual, nullptr));
                EXPECT_STREQ(actual, expected) << optionType << " " << name;
            }
        }
    }
};

// One HardwareSubcompInfo query goes out per reported subcomponent, so three names give three
// queries after the count.
TEST_F(DetectionTest, KnownTypeWithSubcomponentsGetsItsOptionsMerged)
{
    FakeHardware hardware;
    hardware.typeId = "BreakoutSD";
    hardware.subcomponents = {"HD Board", "Unrelated Module", "Codec Module : ID 0x7"};
    Attach(hardware);
    // Empty output shows that the subcomponent matching none of the options is passed over without
    // a diagnostic.
    EXPECT_EQ(Detect(), "");
    EXPECT_EQ(hardware.CommandsSent(), (Names{"HardwareTypeID", "HardwareSubcompCount", "HardwareSubcompInfo",
                                              "HardwareSubcompInfo", "HardwareSubcompInfo"}));
    ASSERT_NE(Current(), nullptr);
    EXPECT_STREQ(Current()->GetHWGuidOrName(), "BreakoutSD");
    // Looking up 3000 returns the same set that is current, while 0 finds none, so the map holds
    // the detected set under a nonzero key.
    EXPECT_EQ(TarnHWCapsManager::Instance()->GetHWCapsPtr(3000), Current());
    EXPECT_EQ(TarnHWCapsManager::Instance()->GetHWCapsPtr(0), nullptr);
    // HDBoard is checked for presence only, and AVCIboard also for equal values.
    ExpectMergedFrom("HDBoard", false);
    ExpectMergedFrom("AVCIboard", true);

    // The boards' values replace the box's own, as the files read.
    char name[64] = {};
    EXPECT_TRUE(TarnLink::HWCaps::GetPeripheralName(name, sizeof name));
    EXPECT_STREQ(name, "Studio Breakout SD with HD Board");
    std::int32_t memory = 0;
    EXPECT_TRUE(TarnLink::HWCaps::GetWin32RecommendedVirtualMemoryInMB(&memory));
    EXPECT_EQ(memory, 2048);
    EXPECT_TRUE(TarnLink::HWCaps::GetSupportsHD());
    EXPECT_TRUE(TarnLink::HWCaps::GetSupportsRealtimeAVCIEncoding());
    // Condition lists from both options are carried into the merged set under their
    // option-prefixed keynames.
    EXPECT_TRUE(Current()->HasCmdParamConditionListKeyname("HDBoard_1080i5994"));
    EXPECT_TRUE(Current()->HasCmdParamConditionListKeyname("AVCIboard_AVCI100"));
}

TEST_F(DetectionTest, KnownBaseIdIsAnsweredFromTheMapWithoutSubcomponents)
{
    FakeHardware hardware;
    hardware.typeId = "BreakoutSD";
    hardware.subcomponents = {"HDBoard"};
    Attach(hardware);
    Detect();
    const TarnHWCaps* first = Current();

    hardware.typeId = "BreakoutHD"; // the same base id
    CoutCapture output;
    // The repeat detection sends only a fourth HardwareTypeID. The set already mapped for that
    // base is reused unchanged, keeping its BreakoutSD name and skipping the subcomponent queries.
    TarnHWCapsManager::Instance()->UpdateHWCaps();
    EXPECT_EQ(Current(), first);
    EXPECT_STREQ(Current()->GetHWGuidOrName(), "BreakoutSD");
    EXPECT_EQ(hardware.CommandsSent(),
              (Names{"HardwareTypeID", "HardwareSubcompCount", "HardwareSubcompInfo", "HardwareTypeID"}));
    EXPECT_EQ(output.Text(), "");
}

TEST_F(DetectionTest, NoSubcomponentsAreAskedForWhenTheSetSaysSo)
{
    FakeHardware hardware;
    hardware.typeId = "OHCI";
    hardware.subcomponents = {"HD Board"};
    Attach(hardware);
    EXPECT_EQ(Detect(), "");
    // The OHCI set tells detection not to ask for subcomponents, so the fake's HD Board is never
    // queried.
    EXPECT_EQ(hardware.CommandsSent(), Names{"HardwareTypeID"});
    EXPECT_EQ(TarnHWCapsManager::Instance()->GetHWCapsPtr(1000), Current());
}

TEST_F(DetectionTest, UnknownTypeGivesASetWithoutData)
{
    FakeHardware hardware;
    hardware.typeId = "MysteryBox";
    Attach(hardware);
    EXPECT_EQ(Detect(), kNotMapped);
    EXPECT_STREQ(Current()->GetHWGuidOrName(), "EMPTY");
    EXPECT_EQ(TarnLinkPrivate::RegisteredDataOf(*Current()), nullptr);
    // The count is still asked for. The fake reports no subcomponents here, so no
    // HardwareSubcompInfo follows.
    EXPECT_EQ(hardware.CommandsSent(), (Names{"HardwareTypeID", "HardwareSubcompCount"}));
    std::int32_t channels = 0;
    // The EMPTY set has no registered data, so property queries through the HWCaps functions fail.
    EXPECT_FALSE(TarnLink::HWCaps::GetMaxAudioChannels(&channels));

    // A set that the map does not hold is replaced, not leaked.
    CoutCapture output;
    // Detecting again with the same unknown type gives a new EMPTY set in place of the one the map
    // does not hold.
    TarnHWCapsManager::Instance()->UpdateHWCaps();
    EXPECT_STREQ(Current()->GetHWGuidOrName(), "EMPTY");
}

TEST_F(DetectionTest, UnusableTypeIdFallsBackToTheNullSet)
{
    struct TypeIdCase {
        const char* what;
        bool answers;
        std::string typeId;
    };
    // All three cases end in the NULL set: a device that gives no answer, an empty id, and a
    // 128-character id. A 128-character id leaves no byte for the terminator in the type-ID
    // buffer.
    const TypeIdCase cases[] = {
        {"no answer", false, "BreakoutSD"},
        {"an empty type ID", true, ""},
        {"a type ID without room for its terminator", true, std::string(128, 'T')},
    };
    for (const TypeIdCase& typeIdCase : cases) {
        // Resets the manager and conduit between cases so that each detection starts from nothing.
        TearDown();
        SetUp();
        FakeHardware hardware;
        hardware.answersTypeId = typeIdCase.answers;
        hardware.typeId = typeIdCase.typeId;
        Attach(hardware);
        EXPECT_EQ(Detect(), kNoSetFound) << typeIdCase.what;
        EXPECT_STREQ(Current()->GetHWGuidOrName(), "NULL") << typeIdCase.what;
        EXPECT_EQ(hardware.CommandsSent(), Names{"HardwareTypeID"}) << typeIdCase.what;
    }
}

TEST_F(DetectionTest, LongestTypeIdIsStillLookedUp)
{
    FakeHardware hardware;
    // 127 characters plus the terminator fill 128 bytes exactly, so this id is still looked up and
    // only fails as unmapped.
    hardware.typeId = std::string(127, 'T');
    Attach(hardware);
    EXPECT_EQ(Detect(), kNotMapped);
    EXPECT_STREQ(Current()->GetHWGuidOrName(), "EMPTY");
}

TEST_F(DetectionTest, WithoutConduitTheNullSetIsCurrent)
{
    EXPECT_EQ(Detect(), kNoSetFound);
    ASSERT_NE(Current(), nullptr);
    EXPECT_STREQ(Current()->GetHWGuidOrName(), "NULL");
    // Unlike EMPTY, the NULL set is a loaded definition and carries registered data.
    EXPECT_NE(TarnLinkPrivate::RegisteredDataOf(*Current()), nullptr);
}

TEST_F(DetectionTest, SubcomponentFailuresAreReportedAndDetectionGoesOn)
{
    {
        FakeHardware hardware;
        hardware.typeId = "StudioBox";
        hardware.answersSubcompCount = false;
        Attach(hardware);
        // Both messages are written with no newline between them, and detection then keeps the
        // StudioBox set.
        EXPECT_EQ(Detect(), "CreateMyHWCaps - HardwareSubcompCount command failed"
                            "CreateMyHWCaps - HardwareSubcompCount command failed to get NumSubcomponents");
        EXPECT_STREQ(Current()->GetHWGuidOrName(), "StudioBox");
    }
    TearDown();
    SetUp();
    FakeHardware hardware;
    hardware.typeId = "StudioBox";
    // Both subcomponent names are queried, four commands in all, and only the 127-character one is
    // reported as too large. The 126-character one passes without a message.
    hardware.subcomponents = {std::string(127, 'S'), std::string(126, 'S')};
    Attach(hardware);
    EXPECT_EQ(Detect(), "CreateMyHWCaps - TypeID too large for local buffer");
    EXPECT_EQ(hardware.CommandsSent().size(), 4u);
}

TEST_F(DetectionTest, FailedHDBoardMergeIsReported)
{
    HWCapsHandle hdBoard = Create("HDBoard");
    char keyname[128];
    // The option's first condition keyname is reused in the clashing box so that the merge meets a
    // block it already holds.
    ASSERT_TRUE(hdBoard->GetNthCmdParamConditionListKeyname(0, keyname, sizeof keyname));
    // A block under the option's own keyname makes its merge fail.
    const std::string clashing = std::string("HardwareType ClashBox ; Property TarnConduitBaseID INTEGER 77 ;"
                                             " ConditionBlockBegin ; ConditionKeyname ") +
                                 keyname + " ; Condition SampleRate SampleRate INTEGER 0 ; ConditionBlockEnd ;";
    LoadAndCreate(clashing, "ClashBox");
    FakeHardware hardware;
    hardware.typeId = "ClashBox";
    hardware.subcomponents = {"HDBoard"};
    Attach(hardware);
    const std::string output = Detect();
    // Searched for rather than compared exactly, since the failed merge may write other text
    // around this message.
    EXPECT_NE(output.find("CreateMyHWCaps - HWCaps for HD Board not found"), std::string::npos) << output;
    EXPECT_STREQ(Current()->GetHWGuidOrName(), "ClashBox");
}

TEST_F(DetectionTest, OverrideConduitFollowsTheNewHardware)
{
    // TimedBox gives SampleRate an override timeout of 4321 and turns off subcomponent queries, so
    // its detection sends only the type id.
    LoadAndCreate("HardwareType TimedBox ; CmdOverrideTimeout SampleRate 4321 ;"
                  " Property TarnConduitBaseID INTEGER 55 ; Property HasHardwareSubcompCount INTEGER 0 ;",
                  "TimedBox");
    FakeHardware first;
    first.typeId = "OHCI";
    FakeHardware second;
    second.typeId = "TimedBox";
    Attach(first, 1);
    Attach(second, 2);
    // Overriding with the first conduit runs detection against it, which makes OHCI current.
    TarnLink::TarnCommandFactory::OverrideConduit(&first.conduit);
    EXPECT_STREQ(Current()->GetHWGuidOrName(), "OHCI");

    CoutCapture output;
    EXPECT_TRUE(TarnLink::TarnCommandFactory::OverrideConduit(&second.conduit));
    EXPECT_STREQ(Current()->GetHWGuidOrName(), "TimedBox");
    EXPECT_EQ(TarnLinkPrivate::FindCommandFormat("SampleRate")->GetOverrideTimeoutMillisec(), 4321u);
    // The OHCI set stays in the map under its key after the switch, even though TimedBox is now
    // current.
    EXPECT_EQ(TarnHWCapsManager::Instance()->GetHWCapsPtr(1000)->GetHWGuidOrName(), std::string("OHCI"));

    EXPECT_TRUE(TarnLink::TarnCommandFactory::OverrideConduit(&first.conduit));
    std::uint32_t ohciTimeout = 0;
    // The expected value is whatever the OHCI set reports, so the test does not fix OHCI's own
    // timeout. The return value of the call is not checked.
    Create("OHCI")->GetCommandOverrideTimeoutValue("SampleRate", ohciTimeout);
    EXPECT_EQ(TarnLinkPrivate::FindCommandFormat("SampleRate")->GetOverrideTimeoutMillisec(), ohciTimeout);
}

// A question asked before Initialize finds no sets; the answer it fixes
// must not outlive Initialize, which detects afresh.
TEST_F(DetectionTest, QuestionBeforeInitializeLeavesNoSetBehind)
{
    {
        CoutCapture quiet;
        // Terminate is done under capture so the test starts uninitialized without printing.
        ASSERT_TRUE(TarnLink::TarnCommandFactory::Terminate());
    }
    FakeHardware hardware;
    hardware.typeId = "BreakoutSD";
    Attach(hardware);
    {
        CoutCapture quiet;
        // Before Initialize no sets are loaded, so this query answers false.
        EXPECT_FALSE(TarnLink::HWCaps::GetSupportsHD());
        ASSERT_TRUE(TarnLink::TarnCommandFactory::Initialize()) << quiet.Text();
    }
    // Empty output and the BreakoutSD name show that detection after Initialize ran afresh instead
    // of keeping a set fixed by the earlier query.
    EXPECT_EQ(Detect(), "");
    ASSERT_NE(Current(), nullptr);
    EXPECT_STREQ(Current()->GetHWGuidOrName(), "BreakoutSD");
}

} // namespace
