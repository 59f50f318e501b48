/*
 * Answers questions about a command's parameters from the command's definition in the dictionary:
 * a symbol's value, whether a parameter equals a symbol, how two parameters compare, and a
 * parameter's type keyword. Each query finds the definition by the command's name, then the symbol
 * or parameter in it. At the first lookup that fails it writes a verbose message naming the
 * command and returns false. Numeric parameters are read with the getter of their declared type
 * and widened to 64-bit signed, so values of different widths meet on one scale. A parameter set
 * by symbol is answered from its symbol, not from a stored number.
 */
#include "command/command_queries.h"

#include <cstring>
#include <ostream>
#include <string_view>

#include "command/typed_access.h"
#include "dictionary/command_format.h"
#include "dictionary/command_registry.h"
#include "diagnostics/diagnostics.h"
#include "tarnlink/TarnLimits.h"

namespace TarnLinkPrivate {

namespace {

// Each message opens with the query's name and the step that failed. The command name and any
// label pieces follow as further arguments to VerboseMessage.
constexpr char kSymbolCommandNotFound[] = "\nIsParameterEqualToSymbol - Command not found - Command : ";
constexpr char kSymbolNotFound[] = "\nIsParameterEqualToSymbol -  Symbol not found - Command : ";
constexpr char kSymbolLabel[] = " Symbol: ";
constexpr char kSymbolParamNotFound[] = "\nIsParameterEqualToSymbol -  Param not found - Command : ";
constexpr char kSymbolWrongType[] = "\nIsParameterEqualToSymbol -  Wrong Data Type - Command : ";
constexpr char kExtractCommandNotFound[] = "\nExtractDataParameterAsInt64 - Command not found - Command : ";
constexpr char kExtractParamNotFound[] = "\nExtractDataParameterAsInt64 -  Param not found - Command : ";
constexpr char kExtractWrongType[] = "\nExtractDataParameterAsInt64 -  Wrong Data Type - Command : ";
constexpr char kParamNameLabel[] = " ParamName: ";
constexpr char kDataTypeLabel[] = " DataType: ";

// Room for the longest symbol plus its terminating null.
constexpr std::size_t kSymbolBufferSize = TarnLink::kMaxSymbolLength + 1;
// A buffer smaller than this is refused by GetCommandParamTypeCodeString before any lookup.
constexpr std::size_t kSmallestTypeBuffer = 8;

using TarnLink::TarnCommand;

// The texts a failed query writes: its "command not found", "param not
// found" and "wrong data type" messages.
struct QueryMessages {
    const char* commandNotFound;
    const char* paramNotFound;
    const char* wrongType;
};

// One message set per query, so the shared helpers below report under the name of the query that
// called them.
constexpr QueryMessages kSymbolQueryMessages{kSymbolCommandNotFound, kSymbolParamNotFound, kSymbolWrongType};
constexpr QueryMessages kExtractMessages{kExtractCommandNotFound, kExtractParamNotFound, kExtractWrongType};

// On a miss it writes the caller's not-found message followed by the name, and returns null.
const CommandFormat* FindDefinitionOf(const char* commandName, const char* notFoundMessage)
{
    const CommandFormat* definition = FindCommandFormat(commandName);
    if (definition == nullptr) {
        VerboseMessage(notFoundMessage, commandName);
    }
    return definition;
}

void ReportParameterMessage(const char* message, const char* commandName, const char* paramName)
{
    VerboseMessage(message, commandName, kParamNameLabel, paramName);
}

// Reads the parameter with the getter of exactly its definition's type and
// widens it to 64-bit signed: signed types sign-extend, unsigned ones
// zero-extend, and UINT64 keeps its bit pattern.
bool ReadWidened(const TarnCommand& command, const char* paramName, ParamType type, std::int64_t* widened)
{
    return VisitIntegerType(type, [&](auto zero) {
        decltype(zero) value = zero;
        if (!GetTyped(command, paramName, value)) {
            return false;
        }
        *widened = static_cast<std::int64_t>(value);
        return true;
    });
}

// Every type but a byte stream and the invalid marker counts as a number here, so each can be read
// by ReadWidened.
bool IsNumeric(ParamType type) { return type != ParamType::kBytes && type != ParamType::kInvalid; }

// Values of up to 32 bits compare with a symbol as 32-bit patterns (a UINT32
// of 4294967295 equals -1); 64-bit values compare with the sign-extended symbol.
bool EqualsSymbolValue(ParamType type, std::int64_t widened, std::int32_t symbolValue)
{
    // A 64-bit value compares against the sign-extended symbol. An INT64 of 4294967295 therefore
    // does not equal a symbol of -1, because -1 widens to all ones in 64 bits.
    if (FixedSizeOf(type) <= 4) {
        return static_cast<std::uint32_t>(widened) == static_cast<std::uint32_t>(symbolValue);
    }
    return widened == static_cast<std::int64_t>(symbolValue);
}

// The definition's parameter, with the query's messages for a missing
// parameter and for a parameter that holds no number.
const ParameterDefinition* FindNumericParameter(const CommandFormat& definition, const char* commandName,
                                                const char* paramName, const QueryMessages& messages)
{
    const ParameterDefinition* parameter = definition.FindParameter(paramName);
    if (parameter == nullptr) {
        ReportParameterMessage(messages.paramNotFound, commandName, paramName);
        return nullptr;
    }
    if (!IsNumeric(parameter->type)) {
        VerboseMessage(messages.wrongType, commandName, kParamNameLabel, paramName, kDataTypeLabel,
                       ParamTypeName(parameter->type));
        return nullptr;
    }
    return parameter;
}

// On a miss it reports both the command and the symbol; *value is written only by a successful
// FindSymbol.
bool LookUpSymbol(const CommandFormat& definition, const char* commandName, const char* symbol, std::int32_t* value)
{
    if (definition.FindSymbol(symbol, value)) {
        return true;
    }
    VerboseMessage(kSymbolNotFound, commandName, kSymbolLabel, symbol);
    return false;
}

// For a parameter set by symbol, the result is that symbol's 32-bit value from the definition,
// sign-extended. Its failure messages are then the symbol query's, since
// GetCommandSymbolicConstantValue writes them. Any other parameter is read as stored, with its
// definition's type.
bool ExtractDataParameterAsInt64(const TarnCommand& command, const char* paramName, std::int64_t* value)
{
    if (command.IsParamSetBySymbol(paramName)) {
        // The buffer's size goes to GetParamSetSymbol, which bounds the copy.
        char symbol[kSymbolBufferSize] = {};
        std::int32_t symbolValue = 0;
        if (!command.GetParamSetSymbol(paramName, symbol, sizeof symbol) ||
            !GetCommandSymbolicConstantValue(command, symbol, &symbolValue)) {
            return false;
        }
        *value = symbolValue;
        return true;
    }
    const char* commandName = command.GetCommandName();
    const CommandFormat* definition = FindDefinitionOf(commandName, kExtractMessages.commandNotFound);
    if (definition == nullptr) {
        return false;
    }
    const ParameterDefinition* parameter = FindNumericParameter(*definition, commandName, paramName, kExtractMessages);
    return parameter != nullptr && ReadWidened(command, paramName, parameter->type, value);
}

} // namespace

// A null symbol or out-pointer returns false with no message. *value changes only when the symbol
// is found.
bool GetCommandSymbolicConstantValue(const TarnCommand& command, const char* symbol, std::int32_t* value)
{
    if (symbol == nullptr || value == nullptr) {
        return false;
    }
    const char* commandName = command.GetCommandName();
    const CommandFormat* definition = FindDefinitionOf(commandName, kSymbolCommandNotFound);
    return definition != nullptr && LookUpSymbol(*definition, commandName, symbol, value);
}

bool GetCommandSymbolicConstantValue(const char* commandName, const char* symbol, std::int32_t* value)
{
    // An empty or null name is refused with no lookup or message. The TarnCommand overload instead
    // looks up whatever name the command holds.
    if (commandName == nullptr || symbol == nullptr || value == nullptr || commandName[0] == '\0') {
        return false;
    }
    const CommandFormat* definition = FindDefinitionOf(commandName, kSymbolCommandNotFound);
    return definition != nullptr && LookUpSymbol(*definition, commandName, symbol, value);
}

bool IsCommandParamEqualToSymbol(const TarnCommand& command, const char* paramName, const char* symbol)
{
    if (paramName == nullptr || symbol == nullptr) {
        return false;
    }
    // A parameter set by symbol is compared by symbol through the command itself, without reading
    // the definition.
    if (command.IsParamSetBySymbol(paramName)) {
        return command.IsParamSetBySymbolEqualTo(paramName, symbol);
    }
    const char* commandName = command.GetCommandName();
    const CommandFormat* definition = FindDefinitionOf(commandName, kSymbolCommandNotFound);
    std::int32_t symbolValue = 0;
    // The symbol is looked up before the parameter, so an unknown symbol is the one reported even
    // when the parameter is missing too.
    if (definition == nullptr || !LookUpSymbol(*definition, commandName, symbol, &symbolValue)) {
        return false;
    }
    const ParameterDefinition* parameter =
        FindNumericParameter(*definition, commandName, paramName, kSymbolQueryMessages);
    std::int64_t widened = 0;
    return parameter != nullptr && ReadWidened(command, paramName, parameter->type, &widened) &&
           EqualsSymbolValue(parameter->type, widened, symbolValue);
}

// Sets *result to 1, 0 or -1 as A is greater than, equal to or less than B, both compared as
// 64-bit signed. A UINT64 with its top bit set widens to a negative number and so compares below
// 0. *result is untouched on failure.
bool CompareCommandParams(const TarnCommand& commandA, const char* paramA, const TarnCommand& commandB,
                          const char* paramB, std::int32_t* result)
{
    if (paramA == nullptr || paramB == nullptr || result == nullptr) {
        return false;
    }
    std::int64_t valueA = 0;
    std::int64_t valueB = 0;
    if (!ExtractDataParameterAsInt64(commandA, paramA, &valueA) ||
        !ExtractDataParameterAsInt64(commandB, paramB, &valueB)) {
        return false;
    }
    *result = valueA > valueB ? 1 : (valueA == valueB ? 0 : -1);
    return true;
}

bool AreCommandParamsEquivalent(const TarnCommand& commandA, const char* paramA, const TarnCommand& commandB,
                                const char* paramB)
{
    std::int32_t result = 0;
    // False both when either read fails and when the values differ, so a caller cannot tell these
    // apart.
    return CompareCommandParams(commandA, paramA, commandB, paramB, &result) && result == 0;
}

// Copies the parameter's type keyword into buffer, padded with nulls. No message is written on any
// failure.
bool GetCommandParamTypeCodeString(const char* commandName, const char* paramName, std::size_t bufferSize, char* buffer)
{
    if (bufferSize < kSmallestTypeBuffer || buffer == nullptr || paramName == nullptr) {
        return false;
    }
    const CommandFormat* definition = FindCommandFormat(commandName);
    const ParameterDefinition* parameter = definition ? definition->FindParameter(paramName) : nullptr;
    if (parameter == nullptr) {
        return false;
    }
    const std::string_view keyword = ParamTypeName(parameter->type);
    // The keyword must leave at least two bytes spare. With bufferSize 8, keywords of up to 6
    // characters fit and one of 7 is refused.
    if (keyword.size() >= bufferSize - 1) {
        return false;
    }
    // Zeroing the whole buffer first terminates the keyword and leaves no bytes from an earlier
    // use.
    std::memset(buffer, 0, bufferSize);
    std::memcpy(buffer, keyword.data(), keyword.size());
    return true;
}

} // namespace TarnLinkPrivate
