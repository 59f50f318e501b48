/*
 * Tests that embedded definition items are opened by zero-based index and kind, that each kind can
 * be switched off, and that ProcessEmbeddedTCDFiles hands every kind-1 item to a processor in
 * order. Kind 1 gives names IDR_RT_TCDFILE_n and kind 2 gives IDR_RT_HWCFILE_n, where n is the
 * index plus one. The enable switch is global, so the fixture turns both kinds back on after each
 * test.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "dictionary/tcd_file_processor.h"
#include "text/embedded_files.h"
#include "tarnlink/TarnDictionary.h"

using namespace TarnLinkPrivate;

namespace {

// Reading through streambuf iterators takes every byte, blanks included, which the check on the
// trailing blank relies on.
std::string ReadAll(std::istream& stream)
{
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

class EmbeddedFiles : public ::testing::Test {
protected:
    // The switch outlives a test; without this, a test that disables a kind would leave later
    // tests seeing no items.
    void TearDown() override { TarnLink::TarnDictionary::SetEmbeddedFilesEnabled(true, true); }
};

TEST_F(EmbeddedFiles, ItemsOfEachKindInManifestOrderWithOneAddedBlank)
{
    std::string name;
    auto first = OpenEmbeddedFile(0, 1, name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(name, "IDR_RT_TCDFILE_1");
    const std::string text = ReadAll(*first);
    ASSERT_GE(text.size(), 2u);
    // The stream adds one blank after the item's bytes, so the last character read is ' ' whatever
    // the item ends with.
    EXPECT_EQ(text.back(), ' ');
    EXPECT_EQ(text.front(), '#');

    // Index 5 works and index 6 gives none in the next test, so kind 1 holds exactly six items.
    ASSERT_NE(OpenEmbeddedFile(5, 1, name), nullptr);
    EXPECT_EQ(name, "IDR_RT_TCDFILE_6");
    ASSERT_NE(OpenEmbeddedFile(0, 2, name), nullptr);
    EXPECT_EQ(name, "IDR_RT_HWCFILE_1");
}

TEST_F(EmbeddedFiles, NoneOutsideTheItems)
{
    std::string name = "unchanged";
    // Indices past either end and the kinds 0 and 3 all return null without writing to name.
    EXPECT_EQ(OpenEmbeddedFile(6, 1, name), nullptr);
    EXPECT_EQ(OpenEmbeddedFile(-1, 1, name), nullptr);
    EXPECT_EQ(OpenEmbeddedFile(0, 0, name), nullptr);
    EXPECT_EQ(OpenEmbeddedFile(0, 3, name), nullptr);
    EXPECT_EQ(name, "unchanged");
}

TEST_F(EmbeddedFiles, DisabledKindGivesNone)
{
    std::string name;
    // The first argument governs kind 1 and the second governs kind 2; each kind is switched
    // independently.
    TarnLink::TarnDictionary::SetEmbeddedFilesEnabled(false, true);
    EXPECT_EQ(OpenEmbeddedFile(0, 1, name), nullptr);
    EXPECT_NE(OpenEmbeddedFile(0, 2, name), nullptr);
    TarnLink::TarnDictionary::SetEmbeddedFilesEnabled(true, false);
    EXPECT_NE(OpenEmbeddedFile(0, 1, name), nullptr);
    EXPECT_EQ(OpenEmbeddedFile(0, 2, name), nullptr);
}

class CountingProcessor : public TCDFileProcessor {
public:
    explicit CountingProcessor(int failAt) : failAt_(failAt) {}
    const char* GetTaskDescription() const override { return "Counting"; }
    // calls is incremented before the comparison, so the first call is number 1 and failAt 0 never
    // fails.
    bool ProcessFile(std::istream&, const char*) override { return ++calls != failAt_; }
    int calls = 0;

private:
    int failAt_;
};

TEST_F(EmbeddedFiles, WalkVisitsEveryDefinitionFileAndStopsAtAFailure)
{
    bool foundAny = false;
    CountingProcessor all(0);
    EXPECT_TRUE(ProcessEmbeddedTCDFiles(all, foundAny));
    EXPECT_TRUE(foundAny);
    // One call per kind-1 item, matching the six items.
    EXPECT_EQ(all.calls, 6);

    CountingProcessor failing(2);
    EXPECT_FALSE(ProcessEmbeddedTCDFiles(failing, foundAny));
    EXPECT_EQ(failing.calls, 2);

    TarnLink::TarnDictionary::SetEmbeddedFilesEnabled(false, true);
    CountingProcessor none(0);
    EXPECT_TRUE(ProcessEmbeddedTCDFiles(none, foundAny));
    // With kind 1 disabled, the walk makes no call and clears foundAny, yet still reports success.
    EXPECT_FALSE(foundAny);
    EXPECT_EQ(none.calls, 0);
}

} // namespace
