/*
 * Appends each command to a trace file, preceded by a time-stamp entry. A send command writes its
 * own parsable text. Any other command is copied and set up as a send, so that its text includes
 * the parameters. That text, minus the send's head, is then written after a request's statement
 * head.
 */
#include "trace_writer.h"

#include <chrono>
#include <cstdint>
#include <sstream>

#include "command/statement_head.h"
#include "tool_context.h"

namespace TarnLinkTool {
namespace {

constexpr char kCannotWrite[] = "cannot write the trace file ";
constexpr char kTimeStamp[] = "\n@time ";
constexpr char kEntryEnd[] = " ;";
constexpr char kStatementSeparator = '\n';

std::uint32_t MillisecondTicks()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    // Milliseconds since the steady clock's epoch, truncated to 32 bits. The stamps therefore wrap
    // after about 49.7 days (2^32 ms), and only differences between them are meaningful.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

} // namespace

TraceWriter::TraceWriter(const std::filesystem::path& path) : file_(path, std::ios::binary)
{
    if (!file_) {
        throw CommandFailure(kCannotWrite + path.string());
    }
}

void TraceWriter::Write(const TarnLink::TarnCommand& command)
{
    file_ << kTimeStamp << MillisecondTicks() << kEntryEnd;
    if (command.IsSendCommand()) {
        command.WriteParsable(file_);
        return;
    }
    // The library writes a request without its parameters; written as a send,
    // its statement keeps them, and a request's head goes before them.
    TarnLink::TarnCommand asSend(command);
    asSend.SetupSendCommand();
    std::ostringstream text;
    asSend.WriteParsable(text);
    file_ << kStatementSeparator;
    TarnLinkPrivate::WriteStatementHead(file_, false);
    file_ << TarnLinkPrivate::AfterStatementHead(text.str());
}

} // namespace TarnLinkTool
