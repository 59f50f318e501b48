// The loaded command definitions: names, descriptions, parameters, symbols
// and their texts.

#include <sstream>

#include "c_api/boundary.h"
#include "c_api/text_out.h"
#include "tarnlink/TarnCommandFactory.h"
#include "tarnlink/TarnDictionary.h"

using namespace TarnLinkPrivate::CApi;

namespace {
// Failure messages; the offending name, index, symbol or parameter is appended to each.
constexpr char kUnknownCommand[] = "no command of this name is defined: ";
constexpr char kIndexOutOfRange[] = "index out of range: ";
constexpr char kDescriptionTooSmall[] = "struct_size is smaller than tl_command_description";
constexpr char kUnknownSymbol[] = "the command defines no such symbol: ";
constexpr char kNoTypeCode[] = "no type code for the parameter: ";

// Returns a copy of the definition, or fails naming the command when the dictionary has none.
TarnLink::CommandInfo InfoOf(const char* name)
{
    TarnLink::CommandInfo info;
    if (!TarnLink::TarnDictionary::GetCommandInfo(NotNull(name, "name"), &info)) {
        Fail(std::string(kUnknownCommand) + name);
    }
    return info;
}

// The index is signed, so -1 is refused before the cast to size_t. With three items, 0 to 2 pass
// and 3 fails with "index out of range: 3".
template <class Item>
const Item& ItemAt(const std::vector<Item>& items, std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        Fail(kIndexOutOfRange + std::to_string(index));
    }
    return items[static_cast<std::size_t>(index)];
}

// kTarn, and any value outside the listed enumerators, falls through to the TL_KIND_TARN return.
std::int32_t KindNumber(TarnLink::CommandKind kind)
{
    switch (kind) {
    case TarnLink::CommandKind::kDiag:
        return TL_KIND_DIAG;
    case TarnLink::CommandKind::kMeta:
        return TL_KIND_META;
    case TarnLink::CommandKind::kTarn:
        break;
    }
    return TL_KIND_TARN;
}
} // namespace

extern "C" {

// The list of names is fetched on each call and its size is cast to int32_t.
int32_t tl_command_count(void)
{
    return Guarded(0, [] { return static_cast<int32_t>(TarnLink::TarnDictionary::GetCommandNames().size()); });
}

// Names are indexed in the order GetCommandNames gives, fetched afresh for each call.
int tl_command_name_at(int32_t index, char* buffer, size_t capacity, size_t* length)
{
    return GuardedTruth([&] {
        return CopyTextOut(ItemAt(TarnLink::TarnDictionary::GetCommandNames(), index), buffer, capacity, length);
    });
}

// The struct_size and name checks come before any field is written, so a failing call leaves the
// description as it was.
int tl_command_describe(const char* name, tl_command_description* description)
{
    return GuardedTruth([&] {
        NotNull(description, "description");
        if (description->struct_size < sizeof(tl_command_description)) {
            Fail(kDescriptionTooSmall);
        }
        const TarnLink::CommandInfo info = InfoOf(name);
        description->kind = KindNumber(info.kind);
        description->major = info.major;
        description->minor = info.minor;
        description->function = info.function;
        description->opcode = info.opcode;
        description->override_timeout_millisec = info.overrideTimeoutMillisec;
        description->has_variable_length_data = info.hasVariableLengthData ? 1 : 0;
        // These counts bound the indexes that tl_command_parameter_at and tl_command_symbol_at
        // accept for the same name.
        description->parameter_count = static_cast<int32_t>(info.parameters.size());
        description->symbol_count = static_cast<int32_t>(info.symbols.size());
        return true;
    });
}

// The type name and the required flag are optional outputs, written only when their pointers are
// non-null. The answer is that of copying the parameter name.
int tl_command_parameter_at(const char* name, int32_t index, char* buffer, size_t capacity, size_t* length,
                            char* type_buffer, size_t type_capacity, int* required_for_request)
{
    return GuardedTruth([&] {
        const TarnLink::CommandInfo info = InfoOf(name);
        const TarnLink::ParameterInfo& parameter = ItemAt(info.parameters, index);
        if (type_buffer != nullptr) {
            // The result of this copy is not part of the answer, and no type length is reported.
            CopyTextOut(parameter.typeName, type_buffer, type_capacity, nullptr);
        }
        if (required_for_request != nullptr) {
            *required_for_request = parameter.requiredForRequestData ? 1 : 0;
        }
        return CopyTextOut(parameter.name, buffer, capacity, length);
    });
}

// value is optional; the answer comes from copying the symbol name.
int tl_command_symbol_at(const char* name, int32_t index, char* buffer, size_t capacity, size_t* length, int32_t* value)
{
    return GuardedTruth([&] {
        const TarnLink::CommandInfo info = InfoOf(name);
        const TarnLink::SymbolInfo& symbol = ItemAt(info.symbols, index);
        if (value != nullptr) {
            *value = symbol.value;
        }
        return CopyTextOut(symbol.name, buffer, capacity, length);
    });
}

// value is checked before the lookup. An unknown command and an unknown symbol both fail naming
// the symbol.
int tl_symbol_value(const char* command_name, const char* symbol, int32_t* value)
{
    return GuardedTruth([&] {
        NotNull(value, "value");
        if (!TarnLink::TarnCommandFactory::GetCommandSymbolicConstantValue(NotNull(command_name, "command_name"),
                                                                           NotNull(symbol, "symbol"), value)) {
            Fail(std::string(kUnknownSymbol) + symbol);
        }
        return true;
    });
}

// A null name asks for the whole header text and a known name for that command's alone. An unknown
// name fails before anything is copied.
int tl_header_text(const char* name, char* buffer, size_t capacity, size_t* length)
{
    return GuardedTruth([&] {
        std::ostringstream text;
        if (name != nullptr && !TarnLink::TarnDictionary::WriteCommandHeaderText(name, text)) {
            Fail(std::string(kUnknownCommand) + name);
        }
        if (name == nullptr) {
            TarnLink::TarnDictionary::WriteHeaderText(text);
        }
        return CopyTextOut(text.str(), buffer, capacity, length);
    });
}

int tl_definition_dump(const char* name, char* buffer, size_t capacity, size_t* length)
{
    return GuardedTruth([&] {
        std::ostringstream text;
        // An unknown name fails with nothing copied out.
        if (!TarnLink::TarnDictionary::DumpCommand(NotNull(name, "name"), text)) {
            Fail(std::string(kUnknownCommand) + name);
        }
        return CopyTextOut(text.str(), buffer, capacity, length);
    });
}

int tl_parameter_type_code(const char* command_name, const char* parameter, char* buffer, size_t capacity,
                           size_t* length)
{
    return GuardedTruth([&] {
        // The C++ call writes into a buffer of a size it is given; the code is a few characters.
        char code[64] = "";
        // A type code that cannot be got fails naming the parameter.
        if (!TarnLink::TarnCommandFactory::GetCommandParamTypeCodeString(
                NotNull(command_name, "command_name"), NotNull(parameter, "parameter"), sizeof code, code)) {
            Fail(std::string(kNoTypeCode) + parameter);
        }
        return CopyTextOut(code, buffer, capacity, length);
    });
}

} // extern "C"
