// Commands: making and freeing them, their name, direction, conduit, status,
// symbols, byte streams and texts.

#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "c_api/handles.h"
#include "c_api/text_out.h"
#include "tarnlink/TarnCommandFactory.h"
#include "tarnlink/TarnDictionary.h"

using namespace TarnLinkPrivate::CApi;

namespace {
// Failure messages; the offending name, parameter or text is appended to each.
constexpr char kUnknownCommand[] = "no command of this name is defined: ";
constexpr char kNotSetBySymbol[] = "the parameter was not set by a symbol: ";
constexpr char kNotSet[] = "the parameter is not set: ";
constexpr char kUnreadableText[] = "the text is not a statement of a command: ";
// Room for the longest symbol plus its terminator.
constexpr std::size_t kSymbolBufferSize = TL_MAX_SYMBOL_LENGTH + 1;

// Ownership passes from the unique_ptr to the returned handle, and the caller frees it with
// tl_command_free.
tl_command* Released(std::unique_ptr<TarnLink::TarnCommand> command) { return HandleOf(*command.release()); }
} // namespace

extern "C" {

// The name is checked against the dictionary first, so an unknown name answers null without making
// a command. Any nonzero request makes a request-data command, and 0 makes a send command.
tl_command* tl_command_new(const char* name, int request)
{
    return Guarded<tl_command*>(nullptr, [&] {
        TarnLink::CommandInfo info;
        if (!TarnLink::TarnDictionary::GetCommandInfo(NotNull(name, "name"), &info)) {
            Fail(std::string(kUnknownCommand) + name);
        }
        // The command is held in a unique_ptr until handed out, so an exception from the setup
        // calls frees it and the call answers null.
        auto command = std::make_unique<TarnLink::TarnCommand>(name);
        if (request != 0) {
            command->SetupRequestDataCommand();
        } else {
            command->SetupSendCommand();
        }
        return Released(std::move(command));
    });
}

// Unlike tl_command_new, no dictionary check is made. tl_command_parse can later give the command
// a name from text, and it checks that name.
tl_command* tl_command_new_unnamed(void)
{
    return Guarded<tl_command*>(nullptr, [] { return Released(std::make_unique<TarnLink::TarnCommand>()); });
}

// The copy is a new command of its own and must be freed separately with tl_command_free.
tl_command* tl_command_copy(const tl_command* command)
{
    return Guarded<tl_command*>(nullptr,
                                [&] { return Released(std::make_unique<TarnLink::TarnCommand>(CommandOf(command))); });
}

// Deleting a null handle does nothing, by the rules of delete.
void tl_command_free(tl_command* command)
{
    GuardedVoid([&] { delete reinterpret_cast<TarnLink::TarnCommand*>(command); });
}

int tl_command_clear(tl_command* command)
{
    return GuardedTruth([&] {
        CommandOf(command).ClearParameters();
        return true;
    });
}

// Null is the failure answer; the pointer comes from the command and is not a copy made here.
const char* tl_command_name(const tl_command* command)
{
    return Guarded<const char*>(nullptr, [&] { return CommandOf(command).GetCommandName(); });
}

// The same choice as tl_command_new: any nonzero request makes it a request-data command.
int tl_command_set_request(tl_command* command, int request)
{
    return GuardedTruth([&] {
        if (request != 0) {
            CommandOf(command).SetupRequestDataCommand();
        } else {
            CommandOf(command).SetupSendCommand();
        }
        return true;
    });
}

int tl_command_is_request(const tl_command* command)
{
    return GuardedTruth([&] { return CommandOf(command).IsRequestDataCommand(); });
}

int tl_command_set_conduit_id(tl_command* command, int32_t conduit_id)
{
    return GuardedTruth([&] {
        CommandOf(command).SetConduitID(conduit_id);
        return true;
    });
}

// A failure also answers 0, which is a possible conduit id. The last-error message tells the two
// apart, because Guarded clears it on entry.
int32_t tl_command_conduit_id(const tl_command* command)
{
    return Guarded(0, [&] { return CommandOf(command).GetConduitID(); });
}

// TL_STATUS_FAIL is the failure answer, so only the message tells a failed call from a stored
// status of that value.
int32_t tl_command_status(const tl_command* command)
{
    return Guarded<int32_t>(TL_STATUS_FAIL, [&] { return CommandOf(command).GetStatus(); });
}

int tl_command_set_status(tl_command* command, int32_t status)
{
    return GuardedTruth([&] {
        // The number is cast to the library's status type as it is.
        CommandOf(command).SetStatus(static_cast<TarnLink::CommandStatus_t>(status));
        return true;
    });
}

// A throwaway command is given the status so that its GetStatusAsStringConstant lookup can name
// it. On failure the answer is an empty literal rather than null.
const char* tl_status_name(int32_t status)
{
    // The names are the library's constants; a command of that status finds them.
    return Guarded<const char*>("", [&] {
        TarnLink::TarnCommand holder;
        holder.SetStatus(static_cast<TarnLink::CommandStatus_t>(status));
        return holder.GetStatusAsStringConstant();
    });
}

int tl_command_set_symbol(tl_command* command, const char* parameter, const char* symbol)
{
    return GuardedTruth([&] {
        CommandOf(command).SetParamBySymbol(NotNull(parameter, "parameter"), NotNull(symbol, "symbol"));
        return true;
    });
}

int tl_command_get_symbol(const tl_command* command, const char* parameter, char* buffer, size_t capacity,
                          size_t* length)
{
    return GuardedTruth([&] {
        char symbol[kSymbolBufferSize] = "";
        // The call fails, naming the parameter, when GetParamSetSymbol reports no symbol for it.
        if (!CommandOf(command).GetParamSetSymbol(NotNull(parameter, "parameter"), symbol, sizeof symbol)) {
            Fail(std::string(kNotSetBySymbol) + parameter);
        }
        return CopyTextOut(symbol, buffer, capacity, length);
    });
}

int tl_command_set_bytes(tl_command* command, const char* parameter, const uint8_t* data, size_t size)
{
    return GuardedTruth([&] {
        // data may be null only when size is 0: (NULL, 0) sets an empty stream, while (NULL, 4)
        // fails naming data.
        const char* bytes = reinterpret_cast<const char*>(size > 0 ? NotNull(data, "data") : data);
        CommandOf(command).SetParamByteStream(NotNull(parameter, "parameter"), bytes, size);
        return true;
    });
}

int tl_command_get_bytes(const tl_command* command, const char* parameter, uint8_t* buffer, size_t capacity,
                         size_t* size)
{
    return GuardedTruth([&] {
        const TarnLink::TarnCommand& source = CommandOf(command);
        std::size_t length = 0;
        // The length is asked first so that the bytes are read into a buffer of exactly that size.
        // A parameter that is not set fails here.
        if (!source.GetParamByteStreamLength(NotNull(parameter, "parameter"), &length)) {
            Fail(std::string(kNotSet) + parameter);
        }
        std::vector<char> bytes(length);
        source.GetParamByteStream(parameter, bytes.data(), bytes.size(), &length);
        // The length left by the read is the count handed to CopyBytesOut, whose result becomes
        // the call's answer.
        return CopyBytesOut(reinterpret_cast<const std::uint8_t*>(bytes.data()), length, buffer, capacity, size);
    });
}

int tl_command_is_set(const tl_command* command, const char* parameter)
{
    return GuardedTruth([&] { return CommandOf(command).IsParamSet(NotNull(parameter, "parameter")); });
}

// The comparison is left to TarnCommandFactory. 0 means not equal, or a failure with a message.
int tl_command_param_equals_symbol(const tl_command* command, const char* parameter, const char* symbol)
{
    return GuardedTruth([&] {
        return TarnLink::TarnCommandFactory::IsCommandParamEqualToSymbol(
            CommandOf(command), NotNull(parameter, "parameter"), NotNull(symbol, "symbol"));
    });
}

// The text is the parsable form that WriteParsable writes, copied out like any other text.
int tl_command_to_text(const tl_command* command, char* buffer, size_t capacity, size_t* length)
{
    return GuardedTruth([&] {
        std::ostringstream text;
        CommandOf(command).WriteParsable(text);
        return CopyTextOut(text.str(), buffer, capacity, length);
    });
}

// The text is parsed into the command itself before the checks, so a failing call can leave the
// command already changed.
int tl_command_parse(tl_command* command, const char* text)
{
    return GuardedTruth([&] {
        TarnLink::TarnCommand& target = CommandOf(command);
        std::istringstream in(NotNull(text, "text"));
        target.Parse(in);
        // fail() is set for failbit or badbit; reaching the end of the text alone does not fail.
        if (in.fail()) {
            Fail(std::string(kUnreadableText) + text);
        }
        TarnLink::CommandInfo info;
        // A text that parses but names no defined command is refused, as in tl_command_new.
        if (!TarnLink::TarnDictionary::GetCommandInfo(target.GetCommandName(), &info)) {
            Fail(std::string(kUnknownCommand) + target.GetCommandName());
        }
        return true;
    });
}

// The Dump form, copied out the same way as the text of tl_command_to_text.
int tl_command_dump(const tl_command* command, char* buffer, size_t capacity, size_t* length)
{
    return GuardedTruth([&] {
        std::ostringstream text;
        CommandOf(command).Dump(text);
        return CopyTextOut(text.str(), buffer, capacity, length);
    });
}

} // extern "C"
