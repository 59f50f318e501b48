// The built library, loaded as a host loads it, finds the 165 shipped
// definitions and the seven capability files: inside itself when it carries
// them (on Windows as its module resources), in a directory when it does not.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/cout_capture.h"
#include "support/shipped_files_directory.h"
#include "tarnlink/TarnCommandFactory.h"
#include "tarnlink/TarnDictionary.h"
#include "tarnlink/TarnHWCaps.h"

namespace {

using TarnLink::TarnCommandFactory;
using TarnLink::HWCaps::TarnHWCaps;
using TarnLink::HWCaps::TarnHWCapsFactory;

// Compared against the number of command names the dictionary holds after Initialize.
constexpr std::size_t kShippedDefinitionCount = 165;
// Chosen at build time. It decides whether the fixture installs a directory and which file name
// the sets report.
constexpr bool kLibraryEmbedsFiles = TARNLINK_EMBEDS_FILES;

// itemName is the name expected when the files are embedded, and fileName the name expected when
// they are read from the directory.
struct ShippedCapabilityFile {
    const char* hardwareType;
    const char* itemName;
    const char* fileName;
};

constexpr ShippedCapabilityFile kShippedCapabilityFiles[] = {
    {"NULL", "IDR_RT_HWCFILE_1", "null.hwc"},
    {"OHCI", "IDR_RT_HWCFILE_2", "firewire_dv.hwc"},
    {"BreakoutSD", "IDR_RT_HWCFILE_3", "breakout_sd.hwc"},
    {"BreakoutHD", "IDR_RT_HWCFILE_4", "breakout_hd.hwc"},
    {"HDBoard", "IDR_RT_HWCFILE_5", "hd_board.hwc"},
    {"AVCIboard", "IDR_RT_HWCFILE_6", "avci_board.hwc"},
    {"StudioBox", "IDR_RT_HWCFILE_7", "studio_box.hwc"},
};

class ShippedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory must exist before Initialize, which reads the files from it.
        if constexpr (!kLibraryEmbedsFiles) {
            directory_.emplace("tarnlink_shipped_files");
            ASSERT_TRUE(directory_->Installed());
        }
        CoutCapture quiet;
        // The captured output is printed only if Initialize fails.
        ASSERT_TRUE(TarnCommandFactory::Initialize()) << quiet.Text();
    }
    void TearDown() override
    {
        CoutCapture quiet;
        EXPECT_TRUE(TarnCommandFactory::Terminate()) << quiet.Text();
    }

    std::string ExpectedFileName(const ShippedCapabilityFile& file) const
    {
        if constexpr (kLibraryEmbedsFiles) {
            return file.itemName;
        }
        // generic_string gives forward slashes on every platform, which matches the joining with
        // "/".
        return directory_->Path().generic_string() + "/" + file.fileName;
    }

    std::optional<TarnLinkTesting::ShippedFilesDirectory> directory_;
};

TEST_F(ShippedFiles, EveryDefinitionIsLoaded)
{
    EXPECT_EQ(TarnLink::TarnDictionary::GetCommandNames().size(), kShippedDefinitionCount);
}

TEST_F(ShippedFiles, EveryCapabilityFileIsLoadedUnderItsName)
{
    for (const ShippedCapabilityFile& file : kShippedCapabilityFiles) {
        // Each set made here is returned through DestroyHWCaps before the next one is made.
        TarnHWCaps* caps = TarnHWCapsFactory::CreateHWCaps(file.hardwareType);
        ASSERT_NE(caps, nullptr);
        EXPECT_STREQ(caps->GetHWGuidOrName(), file.hardwareType);
        EXPECT_EQ(std::string(caps->GetHWCapsFilename()), ExpectedFileName(file)) << file.hardwareType;
        TarnHWCapsFactory::DestroyHWCaps(caps);
    }
}

} // namespace
