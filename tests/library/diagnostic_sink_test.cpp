// A host's diagnostic sink receives every message whole, with its class, in
// place of standard output; a null sink gives standard output back.

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/cout_capture.h"
#include "support/shipped_files_directory.h"
#include "tarnlink/TarnCommandFactory.h"

namespace {

using TarnLink::TarnCommand;
using TarnLink::TarnCommandByteCode;
using TarnLink::TarnCommandFactory;
using TarnLink::TarnDiagnosticClass;

// Each sink message is compared as a whole, so the surrounding newlines here must match exactly.
constexpr char kCompileNotInitialized[] = "\n<-> ERROR Attempted to Compile command - TarnLink NOT INITIALIZED!\n";

struct Message {
    TarnDiagnosticClass messageClass;
    std::string text;
};

// Receive is the callback handed to the library, and the user pointer carries the sink object back
// to it. The text is copied by its given length. The mutex is needed because writer threads call
// Receive while the test thread reads.
class RecordingSink {
public:
    static void Receive(TarnDiagnosticClass messageClass, const char* text, std::size_t length, void* user)
    {
        auto* sink = static_cast<RecordingSink*>(user);
        const std::lock_guard<std::mutex> guard(sink->lock_);
        sink->messages_.push_back({messageClass, std::string(text, length)});
    }
    // Returns a copy taken under the lock, so a reader never sees the vector while a writer is
    // appending to it.
    std::vector<Message> Messages()
    {
        const std::lock_guard<std::mutex> guard(lock_);
        return messages_;
    }

private:
    std::mutex lock_;
    std::vector<Message> messages_;
};

// Only the success flag is returned. The timeout and status written by the compile are dropped.
bool Compile(const char* name)
{
    TarnCommand command(name);
    TarnCommandByteCode byteCode;
    std::uint32_t timeout = 0;
    TarnLink::CommandStatus_t status = TarnLink::kTLSuccess;
    return TarnCommandFactory::CompileTarnByteCode(command, byteCode, &timeout, &status);
}

class DiagnosticSink : public ::testing::Test {
protected:
    // Terminating first means every test starts uninitialized, which is what makes the first
    // compile fail with the not-initialized message.
    void SetUp() override
    {
        CoutCapture quiet;
        TarnCommandFactory::Terminate();
    }
    void TearDown() override
    {
        // The sink and verbosity are reset before Terminate, so Terminate's own output goes to
        // standard output, where it is captured and discarded.
        TarnCommandFactory::SetDiagnosticSink(nullptr, nullptr);
        TarnCommandFactory::SetVerbosity(false, false);
        CoutCapture quiet;
        TarnCommandFactory::Terminate();
    }
};

TEST_F(DiagnosticSink, EachClassArrivesWholeAndNothingReachesStandardOutput)
{
    RecordingSink sink;
    CoutCapture output;
    TarnCommandFactory::SetDiagnosticSink(&RecordingSink::Receive, &sink);
    EXPECT_FALSE(Compile("AudioHostChanMute"));
    std::optional<TarnLinkTesting::ShippedFilesDirectory> files;
    // The shipped files are put in a directory only when the library does not carry them inside
    // itself. Initialize needs them in both cases.
    if constexpr (!TARNLINK_EMBEDS_FILES) {
        files.emplace("tarnlink_diagnostic_sink_files");
        ASSERT_TRUE(files->Installed());
    }
    ASSERT_TRUE(TarnCommandFactory::Initialize());
    // With verbose only, the lookup failures for the unknown command arrive as Verbose messages.
    // With trace only, the later compile produces Trace messages.
    TarnCommandFactory::SetVerbosity(true, false);
    EXPECT_FALSE(Compile("NoSuchCommand"));
    TarnCommandFactory::SetVerbosity(false, true);
    Compile("AudioHostChanMute");

    const std::vector<Message> messages = sink.Messages();
    // At least four messages are needed: the three fixed ones below plus at least one trace
    // message from the compile.
    ASSERT_GE(messages.size(), 4u);
    const Message expected[] = {
        {TarnDiagnosticClass::Unconditional, kCompileNotInitialized},
        {TarnDiagnosticClass::Verbose, "\nIsMetaCommandFormat- Command format not found - Command : NoSuchCommand"},
        {TarnDiagnosticClass::Verbose,
         "\nConstructing ByteCode Compiler - Command format not found - Command : NoSuchCommand"},
    };
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        EXPECT_EQ(messages[index].messageClass, expected[index].messageClass) << index;
        EXPECT_EQ(messages[index].text, expected[index].text) << index;
    }
    // The compile trace opens with the definition's dump: several lines, one message.
    const std::string& dump = messages[3].text;
    // rfind with position 0 succeeds only at index 0, so this checks that the dump begins with the
    // heading.
    EXPECT_EQ(dump.rfind("\n\nConstructing ByteCode Compiler - Command : AudioHostChanMute\n", 0), 0u) << dump;
    EXPECT_NE(dump.find("\n", 60), std::string::npos) << dump;
    EXPECT_EQ(dump.back(), '\n') << dump;
    // Every message from index 3 onward comes from the traced compile.
    for (std::size_t index = 3; index < messages.size(); ++index) {
        EXPECT_EQ(messages[index].messageClass, TarnDiagnosticClass::Trace) << messages[index].text;
    }
    EXPECT_EQ(output.Text(), "");
}

TEST_F(DiagnosticSink, NullSinkRestoresStandardOutput)
{
    RecordingSink sink;
    TarnCommandFactory::SetDiagnosticSink(&RecordingSink::Receive, &sink);
    // A null callback is enough to restore standard output, even when a user pointer is still
    // passed.
    TarnCommandFactory::SetDiagnosticSink(nullptr, &sink);
    CoutCapture output;
    EXPECT_FALSE(Compile("AudioHostChanMute"));
    EXPECT_EQ(output.Text(), kCompileNotInitialized);
    EXPECT_TRUE(sink.Messages().empty());
}

// Writers on several threads while the sink keeps changing: every message
// reaches exactly one sink, whole, with that sink's own pointer.
TEST_F(DiagnosticSink, ChangingTheSinkWhileThreadsWriteLosesAndTearsNothing)
{
    // Four writers of 200 messages each give 800. Since the library is uninitialized, each compile
    // writes the not-initialized message.
    constexpr int kWriters = 4;
    constexpr int kMessagesEach = 200;
    RecordingSink first;
    RecordingSink second;
    TarnCommandFactory::SetDiagnosticSink(&RecordingSink::Receive, &first);
    // Each writer decrements this when it finishes, and the switching loop below stops once it
    // reaches zero.
    std::atomic<int> running{kWriters};
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&running] {
            for (int message = 0; message < kMessagesEach; ++message) {
                Compile("AudioHostChanMute");
            }
            --running;
        });
    }
    // Flips the sink between first and second as fast as possible while any writer still runs.
    for (bool useFirst = false; running > 0; useFirst = !useFirst) {
        TarnCommandFactory::SetDiagnosticSink(&RecordingSink::Receive, useFirst ? &first : &second);
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    std::size_t total = 0;
    for (RecordingSink* sink : {&first, &second}) {
        for (const Message& message : sink->Messages()) {
            EXPECT_EQ(message.text, kCompileNotInitialized);
            ++total;
        }
    }
    // The count across both sinks must be exactly 800, so no message is lost or delivered twice.
    EXPECT_EQ(total, static_cast<std::size_t>(kWriters * kMessagesEach));
}

} // namespace
