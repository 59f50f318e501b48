// What C++ throws under a tl_ call stays on this side of the C interface: a
// host's C++ conduit that throws, out of memory, a throw of no exception type.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "tarnlink/TarnCommandFactory.h"
#include "tarnlink/tarnlink.h"

namespace {

enum class Throw { kRuntimeError, kBadAlloc, kNonException };

class ThrowingConduit : public TarnLink::TarnConduit {
public:
    explicit ThrowingConduit(Throw what) : what_(what) {}
    bool Transmit(const char*, const TarnLink::TarnCommandByteCode&, TarnLink::TarnCommandByteCode*,
                  std::uint32_t) override
    {
        switch (what_) {
        case Throw::kRuntimeError:
            throw std::runtime_error("the box is on fire");
        case Throw::kBadAlloc:
            throw std::bad_alloc();
        case Throw::kNonException:
            throw 42;
        }
        return false;
    }
    void CommandSucceeded(TarnLink::TarnCommand&) override {}
    void Lock() override {}
    void Unlock() override {}

private:
    Throw what_;
};

class ExceptionBoundary : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(tl_initialize(), 1); }
    void TearDown() override { tl_terminate(); }
};

TEST_F(ExceptionBoundary, AnExceptionUnderExecuteBecomesAFailureWithItsMessage)
{
    const struct {
        Throw what;
        const char* message;
    } cases[] = {
        {Throw::kRuntimeError, "the box is on fire"},
        {Throw::kBadAlloc, "out of memory"},
        {Throw::kNonException, "an exception of unknown type was thrown"},
    };
    for (const auto& each : cases) {
        ThrowingConduit conduit(each.what);
        ASSERT_TRUE(TarnLink::TarnCommandFactory::InstallTargetConduit(&conduit, 1));
        tl_command* command = tl_command_new("HardwareTypeID", 1);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(tl_execute(command), 0);
        EXPECT_STREQ(tl_last_error(), each.message);
        tl_command_free(command);
        TarnLink::TarnCommandFactory::RemoveTargetConduit(&conduit, 1);
    }
}

TEST_F(ExceptionBoundary, EachThreadKeepsItsOwnMessage)
{
    EXPECT_EQ(tl_command_new("NoSuchCommand", 0), nullptr);
    std::string otherThreadMessage = "unset";
    std::thread other([&] {
        EXPECT_EQ(tl_command_new(nullptr, 0), nullptr);
        otherThreadMessage = tl_last_error();
    });
    other.join();
    EXPECT_EQ(otherThreadMessage, "a required argument is NULL: name");
    EXPECT_STREQ(tl_last_error(), "no command of this name is defined: NoSuchCommand");
}

TEST_F(ExceptionBoundary, AVeryLongMessageIsKeptToItsFirstThousandBytes)
{
    const std::string longName(3000, 'x');
    EXPECT_EQ(tl_command_new(longName.c_str(), 0), nullptr);
    const std::string message = tl_last_error();
    EXPECT_EQ(message.size(), 1023u);
    EXPECT_EQ(message.rfind("no command of this name is defined: xxx", 0), 0u);
}

} // namespace
