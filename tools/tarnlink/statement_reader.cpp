/*
 * Reads script and trace-log text into TarnCommands, one statement at a time. Next first skips
 * white space, '#' comment lines and '@time ... ;' entries. It then records where the statement
 * starts and on which line, reads the direction word and name through ReadStatementHead, and lets
 * TarnCommand::Parse take the rest up to the closing '.'. The span from start to end backs
 * LastStatementText, and the start line prefixes every failure message as SOURCE:LINE.
 */
#include "statement_reader.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "command/statement_head.h"
#include "tool_context.h"

namespace TarnLinkTool {
namespace {

constexpr char kTimeStampWord[] = "@time";
constexpr char kExpectedDirection[] = "expected 'send' or 'request' but found '";
constexpr char kMissingName[] = "the statement names no command";
constexpr char kUnterminated[] = "the statement has a value that cannot be read or no closing '.'";
constexpr char kCommentMark = '#';
constexpr char kStatementEnd = ';';
constexpr std::size_t kShownStatementLength = 120;
constexpr std::size_t kShownWordLength = 40;

// Text of the script fit for a message: control and other unprintable bytes
// as dots, long words cut short.
std::string Printable(const std::string& text, std::size_t limit = kShownWordLength)
{
    std::string shown;
    for (char character : text) {
        // E.g. with a limit of 40, a 50-character word keeps its first 40 characters and gains
        // "...".
        if (shown.size() == limit) {
            return shown + "...";
        }
        shown.push_back(std::isprint(static_cast<unsigned char>(character)) ? character : '.');
    }
    return shown;
}

} // namespace

StatementReader::StatementReader(std::string text, std::string source)
    : text_(std::move(text)), source_(std::move(source)), in_(text_)
{
}

bool StatementReader::Next(TarnLink::TarnCommand* command)
{
    if (!SkipToStatement()) {
        return false;
    }
    lastStart_ = Position();
    lastLine_ = LineAt(lastStart_);
    std::string word;
    if (!TarnLinkPrivate::ReadStatementHead(in_, *command, word)) {
        // Fail throws, so nothing after it runs for a bad statement.
        Fail(kExpectedDirection + Printable(word) + "'");
    }
    command->Parse(in_);
    // A missing '.' or an unreadable value shows up here as the stream's fail bit.
    if (in_.fail()) {
        Fail(kUnterminated);
    }
    const char* name = command->GetCommandName();
    // A name of "." means the full stop came where the name should be.
    if (name == nullptr || *name == '\0' || std::string(name) == ".") {
        Fail(kMissingName);
    }
    // The end is taken before the ';' is consumed, so LastStatementText stops at the full stop.
    lastEnd_ = Position();
    in_ >> std::ws;
    if (in_.peek() == kStatementEnd) {
        in_.get();
    }
    // Reading the trailing white space may set eof at the end of the text; clearing it lets the
    // next call's tellg and peek work.
    in_.clear();
    return true;
}

// Where the reading stands; a stream at its end reports no position.
std::size_t StatementReader::Position() { return in_.eof() ? text_.size() : static_cast<std::size_t>(in_.tellg()); }

// Skips white space, comment lines and time stamp entries.
bool StatementReader::SkipToStatement()
{
    for (;;) {
        in_ >> std::ws;
        const int next = in_.peek();
        if (next == std::char_traits<char>::eof()) {
            return false;
        }
        if (next == kCommentMark) {
            // A comment runs to the end of its line, so a ';' inside it, as in "# a comment line
            // ;", ends nothing.
            SkipPast('\n');
            continue;
        }
        const std::streampos start = in_.tellg();
        std::string word;
        in_ >> word;
        if (word != kTimeStampWord) {
            // The word belongs to a statement, so the stream is rewound to let Next record its
            // start and read it again.
            in_.seekg(start);
            return true;
        }
        // A time stamp entry runs to the next ';', however many lines it covers.
        SkipPast(kStatementEnd);
    }
}

void StatementReader::SkipPast(char terminator)
{
    in_.ignore(std::numeric_limits<std::streamsize>::max(), terminator);
    // Only the fail bit is cleared, so a missing terminator still leaves eof set, and the next
    // peek ends the reading.
    in_.clear(in_.rdstate() & ~std::ios::failbit);
}

std::size_t StatementReader::LineAt(std::size_t position) const
{
    const auto end = text_.begin() + static_cast<std::ptrdiff_t>(std::min(position, text_.size()));
    return static_cast<std::size_t>(std::count(text_.begin(), end, '\n')) + 1;
}

std::string StatementReader::LastStatementText() const
{
    std::string collapsed;
    bool blank = false;
    // White space before the first word is dropped, and each run elsewhere becomes one space; a
    // trailing run adds nothing, because a space is written only before a following character.
    for (std::size_t i = lastStart_; i < lastEnd_ && i < text_.size(); ++i) {
        const char character = text_[i];
        if (std::isspace(static_cast<unsigned char>(character))) {
            blank = !collapsed.empty();
            continue;
        }
        if (blank) {
            collapsed.push_back(' ');
            blank = false;
        }
        collapsed.push_back(character);
    }
    return Printable(collapsed, kShownStatementLength);
}

void StatementReader::Fail(const std::string& message) const
{
    throw CommandFailure(source_ + ":" + std::to_string(lastLine_) + ": " + message);
}

} // namespace TarnLinkTool
