/*
 * Renders the values of a command's set parameters as text for the tool's listings: symbols as
 * SYMBOL plus the symbol name, byte streams as quoted text or hex with a byte count, and integers
 * as decimal numbers. The parameter's type name from the dictionary's CommandInfo picks the
 * rendering. WriteParameterLines lines up name, type and value in columns, one line for each
 * parameter the command has set.
 */
#include "parameter_text.h"

#include <algorithm>
#include <cctype>
#include <iomanip>

#include "command/typed_access.h"
#include "hex_text.h"
#include "tarnlink/TarnLimits.h"

namespace TarnLinkTool {
namespace {

constexpr char kSymbolWord[] = "SYMBOL ";
constexpr char kBytesUnit[] = " bytes)";
constexpr char kUnreadable[] = "(not readable as its type)";
constexpr char kEmptyStream[] = "(0 bytes)";
constexpr char kUnknownType[] = "(a value of the unknown type ";
// Streams that are not all printable, or are too long, show at most 24 bytes in hex; printable
// streams of up to 80 bytes show as text.
constexpr std::size_t kShownStreamBytes = 24;
constexpr std::size_t kShownStreamText = 80;
// One more than the longest symbol, to leave room for the terminating NUL.
constexpr std::size_t kSymbolBufferSize = TarnLink::kMaxSymbolLength + 1;

template <class Value>
std::string NumberText(const TarnLink::TarnCommand& command, const char* name, Value value)
{
    if (!TarnLinkPrivate::GetTyped(command, name, value)) {
        return kUnreadable;
    }
    // Widen the 8-bit types so that they print as numbers, not characters.
    return std::to_string(+value);
}

std::string ByteStreamText(const TarnLink::TarnCommand& command, const char* name)
{
    char* data = nullptr;
    std::size_t length = 0;
    if (command.GetParamByteStreamLength(name, &length) && length == 0) {
        return kEmptyStream;
    }
    if (!command.GetParamByteStreamBuffer(name, &data, &length)) {
        return kUnreadable;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const bool printable =
        length > 0 && std::all_of(bytes, bytes + length, [](unsigned char c) { return std::isprint(c) != 0; });
    // Printable text of 81 bytes or more falls through to the hex form, like binary data.
    if (printable && length <= kShownStreamText) {
        return "\"" + std::string(data, length) + "\" (" + std::to_string(length) + kBytesUnit;
    }
    // E.g. a 30-byte binary stream shows its first 24 bytes in hex, then " ..." and " (30 bytes)".
    return FormatHex(bytes, std::min(length, kShownStreamBytes)) + (length > kShownStreamBytes ? " ..." : "") + " (" +
           std::to_string(length) + kBytesUnit;
}

} // namespace

std::string ParameterValueText(const TarnLink::TarnCommand& command, const TarnLink::ParameterInfo& parameter)
{
    const char* name = parameter.name.c_str();
    if (command.IsParamSetBySymbol(name)) {
        char symbol[kSymbolBufferSize] = {};
        command.GetParamSetSymbol(name, symbol, sizeof(symbol));
        return kSymbolWord + std::string(symbol);
    }
    using TarnLinkPrivate::ParamType;
    const ParamType type = TarnLinkPrivate::ParamTypeFromName(parameter.typeName);
    if (type == ParamType::kBytes) {
        return ByteStreamText(command, name);
    }
    // This text is kept only if the visitor never calls the lambda.
    std::string text = kUnknownType + parameter.typeName + ")";
    // The lambda's argument only selects the integer type for NumberText; the read overwrites its
    // value.
    TarnLinkPrivate::VisitIntegerType(type, [&](auto zero) {
        text = NumberText(command, name, zero);
        return true;
    });
    return text;
}

void WriteParameterLines(std::ostream& out, const TarnLink::TarnCommand& command, const TarnLink::CommandInfo& info,
                         const char* indent)
{
    // The name column is as wide as the longest parameter name in the command's definition,
    // whether that parameter is set or not.
    std::size_t nameWidth = 0;
    for (const TarnLink::ParameterInfo& parameter : info.parameters) {
        nameWidth = std::max(nameWidth, parameter.name.size());
    }
    for (const TarnLink::ParameterInfo& parameter : info.parameters) {
        if (!command.IsParamSet(parameter.name.c_str())) {
            continue;
        }
        std::string value;
        try {
            value = ParameterValueText(command, parameter);
        } catch (const std::bad_cast&) {
            value = kUnreadable;
        }
        out << indent << std::left << std::setw(static_cast<int>(nameWidth)) << parameter.name << "  " << std::setw(6)
            << parameter.typeName << "  " << value << '\n';
    }
    // std::left stays set on the stream, so alignment is put back for the caller's later output.
    out << std::right;
}

} // namespace TarnLinkTool
