/*
 * Tests StatementTexts, which splits a text view at each ';' into statements without the semicolon
 * and leaves what follows the last ';' as Rest. It also checks ReadWholeText, which returns
 * everything left in a stream. SplitAll pairs each statement with the LastHoldsNul flag returned
 * right after Next, so each table case compares all three results at once.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/statement_texts.h"

using TarnLinkPrivate::ReadWholeText;
using TarnLinkPrivate::StatementTexts;

namespace {

// holdsNul runs parallel to statements, one flag per statement.
struct Split {
    std::vector<std::string> statements;
    std::string rest;
    std::vector<bool> holdsNul;
};

Split SplitAll(std::string_view text)
{
    Split split;
    StatementTexts statements(text);
    // Next returns false once no ';' remains; the whole text is Rest when it holds none.
    for (std::string_view statement; statements.Next(statement);) {
        split.statements.emplace_back(statement);
        split.holdsNul.push_back(statements.LastHoldsNul());
    }
    split.rest = std::string(statements.Rest());
    return split;
}

// Only the statement that holds the first NUL is marked: the parsers stop there.
TEST(StatementTexts, StatementsEndAtEachSemicolonAndTheRestIsNone)
{
    struct Case {
        std::string_view text;
        std::vector<std::string> statements;
        std::string rest;
        std::vector<bool> holdsNul;
    };
    using namespace std::string_literals;
    // An empty text gives no statements and an empty rest, and ";;" gives two empty statements. A
    // NUL that only reaches the rest is not marked, and a NUL at position 0 marks the first
    // statement.
    const Case cases[] = {
        {"", {}, "", {}},
        {"no semicolon", {}, "no semicolon", {}},
        {"A 1 ;B\n2;", {"A 1 ", "B\n2"}, "", {false, false}},
        {";;", {"", ""}, "", {false, false}},
        {"A;\n#$ 123 $ ", {"A"}, "\n#$ 123 $ ", {false}},
        {std::string_view("A;B\0;C", 6), {"A", "B\0"s}, "C", {false, true}},
        {std::string_view("\0A;B;C", 6), {"\0A"s, "B"}, "C", {true, false}},
        {std::string_view("A;B;C\0", 6), {"A", "B"}, "C\0"s, {false, false}},
    };
    for (const Case& c : cases) {
        const Split split = SplitAll(c.text);
        EXPECT_EQ(split.statements, c.statements) << c.text;
        EXPECT_EQ(split.rest, c.rest) << c.text;
        EXPECT_EQ(split.holdsNul, c.holdsNul) << c.text;
    }
}

// Files larger than one read and than the first reservation come in whole.
TEST(StatementTexts, ReadWholeTextTakesEveryByteLeft)
{
    std::string large(40000, 'x');
    large[0] = 'A';
    // The trailing NUL must come back too; reading starts after the 'A' already taken by get.
    large.back() = '\0';
    std::istringstream stream(large);
    EXPECT_EQ(stream.get(), 'A');
    EXPECT_EQ(ReadWholeText(stream), large.substr(1));

    std::istringstream failed("text");
    // A stream already in a failed state yields an empty string even though it still holds text.
    failed.setstate(std::ios_base::failbit);
    EXPECT_EQ(ReadWholeText(failed), "");
}

} // namespace
