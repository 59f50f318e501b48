#ifndef TARNLINK_COMMAND_STATEMENT_HEAD_H
#define TARNLINK_COMMAND_STATEMENT_HEAD_H

// The head of a statement of a command's text form: the word "tarn", then
// "send" or "request". TarnCommand::WriteParsable writes it, so the trace log
// does; scripts, the tool's trace and the Python module read it back with
// ReadStatementHead, which also takes a statement without the word "tarn".
// Header-only, as the tool and the Python module read it too.

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "tarnlink/TarnCommand.h"

namespace TarnLinkPrivate {

inline constexpr char kStatementWord[] = "tarn";
inline constexpr char kSendWord[] = "send";
inline constexpr char kRequestWord[] = "request";

// Writes "tarn send " or "tarn request ".
inline void WriteStatementHead(std::ostream& out, bool isSend)
{
    out << kStatementWord << ' ' << (isSend ? kSendWord : kRequestWord) << ' ';
}

// Reads a head, "tarn" optional, and gives the command its direction. False,
// the command untouched, when no direction follows; word then holds the word
// that stood in its place ("" at the end of the text).
inline bool ReadStatementHead(std::istream& in, TarnLink::TarnCommand& command, std::string& word)
{
    word.clear();
    in >> word;
    if (word == kStatementWord) {
        word.clear();
        in >> word;
    }
    if (word == kSendWord) {
        command.SetupSendCommand();
        return true;
    }
    if (word == kRequestWord) {
        command.SetupRequestDataCommand();
        return true;
    }
    return false;
}

// The blanks that end a word, as the stream extraction in ReadStatementHead
// reads them.
inline constexpr std::string_view kStatementBlanks = " \t\n\v\f\r";

// The first word of text, leading blanks skipped; empty, at the end of text,
// when there is none.
inline std::string_view FirstStatementWord(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(kStatementBlanks);
    if (start == std::string_view::npos) {
        return text.substr(text.size());
    }
    const std::size_t end = text.find_first_of(kStatementBlanks, start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The statement text after its head and the blank that closes it; the whole
// text when it has no head.
inline std::string_view AfterStatementHead(std::string_view statement)
{
    const auto endOf = [statement](std::string_view word) {
        return static_cast<std::size_t>(word.data() + word.size() - statement.data());
    };
    std::string_view word = FirstStatementWord(statement);
    if (word == kStatementWord) {
        word = FirstStatementWord(statement.substr(endOf(word)));
    }
    if (word != kSendWord && word != kRequestWord) {
        return statement;
    }
    std::size_t end = endOf(word);
    if (end < statement.size() && statement[end] == ' ') {
        ++end;
    }
    return statement.substr(end);
}

} // namespace TarnLinkPrivate

#endif
