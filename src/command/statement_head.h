#ifndef TARNLINK_COMMAND_STATEMENT_HEAD_H
#define TARNLINK_COMMAND_STATEMENT_HEAD_H

// The head of a statement of a command's text form: the word "tarn", then
// "send" or "request". TarnCommand::WriteParsable writes it, so the trace log
// does; scripts, the tool's trace and the Python module read it back with
// ReadStatementHead, which also takes a statement without the word "tarn".
// Header-only, as the tool and the Python module read it too.

#include <istream>
#include <ostream>
#include <sstream>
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

// The statement text after its head and the blank that closes it; the whole
// text when it has no head.
inline std::string_view AfterStatementHead(std::string_view statement)
{
    std::istringstream in{std::string(statement)};
    TarnLink::TarnCommand direction;
    std::string word;
    if (!ReadStatementHead(in, direction, word)) {
        return statement;
    }
    const std::streamoff read = in.tellg();
    if (read < 0) {
        return {}; // the head ended the text
    }
    auto end = static_cast<std::size_t>(read);
    if (end < statement.size() && statement[end] == ' ') {
        ++end;
    }
    return statement.substr(end);
}

} // namespace TarnLinkPrivate

#endif
