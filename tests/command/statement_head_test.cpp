/*
 * Tests the three helpers for a statement's head, which is the optional word "tarn" followed by
 * "send" or "request". WriteStatementHead writes the head, ReadStatementHead reads it from a
 * stream and sets the command's direction, and AfterStatementHead strips it from a string. The
 * last test feeds WriteParsable's output to ReadStatementHead, so the writer and the reader must
 * agree on the form.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "command/statement_head.h"
#include "tarnlink/TarnCommand.h"

using TarnLink::TarnCommand;
using TarnLinkPrivate::AfterStatementHead;
using TarnLinkPrivate::ReadStatementHead;
using TarnLinkPrivate::WriteStatementHead;

namespace {

TEST(StatementHeadTest, WritesTheWordAndTheDirection)
{
    std::ostringstream out;
    WriteStatementHead(out, true);
    WriteStatementHead(out, false);
    // Each head ends with a space, so the command name can follow directly.
    EXPECT_EQ(out.str(), "tarn send tarn request ");
}

TEST(StatementHeadTest, ReadsEitherDirectionWithOrWithoutTheWord)
{
    struct Case {
        const char* text;
        bool read;
        bool isSend;
        const char* word;
        const char* rest; // what the stream holds after the head
    };
    // In "rest", the stream stops right after the direction word and leaves the following
    // whitespace in place. With "tarn" alone, word comes back empty because no second word can be
    // read; when the head is not recognised, word holds the word that was refused.
    const Case cases[] = {
        {"tarn send Mute x", true, true, "send", " Mute x"},
        {"send Mute", true, true, "send", " Mute"},
        {"  tarn\trequest\nMute", true, false, "request", "\nMute"},
        {"request", true, false, "request", ""},
        {"tarn sends Mute", false, false, "sends", " Mute"},
        {"tarn", false, false, "", ""},
        {"", false, false, "", ""},
        {"Mute send", false, false, "Mute", " send"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        TarnCommand command("Mute");
        if (c.read) {
            // Where the read should succeed, the command starts in the opposite direction, so a
            // passing check shows that the read really set it.
            command.SetupSendCommand();
            if (c.isSend) {
                command.SetupRequestDataCommand(); // the head must turn it round
            }
        }
        const bool wasSend = command.IsSendCommand();
        std::string word = "stale";
        EXPECT_EQ(ReadStatementHead(in, command, word), c.read) << c.text;
        EXPECT_EQ(word, c.word) << c.text;
        // A head that is refused leaves the direction as it was.
        EXPECT_EQ(command.IsSendCommand(), c.read ? c.isSend : wasSend) << c.text;
        in.clear();
        const std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST(StatementHeadTest, TheTextAfterTheHead)
{
    EXPECT_EQ(AfterStatementHead("\ntarn send Mute Level UINT8 1 . ;"), "Mute Level UINT8 1 . ;");
    EXPECT_EQ(AfterStatementHead("request Mute . ;"), "Mute . ;");
    // A head with nothing after it gives an empty string; text without a head comes back
    // unchanged.
    EXPECT_EQ(AfterStatementHead("tarn send"), "");
    EXPECT_EQ(AfterStatementHead("Mute . ;"), "Mute . ;");
    EXPECT_EQ(AfterStatementHead(""), "");
}

TEST(StatementHeadTest, WhatWriteParsableWritesReadsBack)
{
    TarnCommand request("Mute");
    request.SetupRequestDataCommand();
    std::ostringstream out;
    request.WriteParsable(out);
    EXPECT_EQ(out.str(), "\ntarn request Mute . ;");
    std::istringstream in(out.str());
    TarnCommand read("Other");
    std::string word;
    ASSERT_TRUE(ReadStatementHead(in, read, word));
    EXPECT_FALSE(read.IsSendCommand());
}

} // namespace
