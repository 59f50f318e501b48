/*
 * Implements the dictionary's definition classes: a base format holding a name, parameters,
 * symbols and an optional source file, and derived formats that add addressing and packet layout.
 * IsUnique checks the name against the registry, and the Tarn and Diag formats also check their
 * type code or opcode against the registry's indexes. RegisterUniqueKeys enters those same keys,
 * so a definition is checked before its keys are registered. TarnDataCommandFormat's Precompute
 * lays out the parameters and then plans packets from that layout, and each Clear resets its own
 * level after calling its base's.
 */
#include "dictionary/command_format.h"

#include <ostream>
#include <string_view>
#include <utility>

#include "dictionary/command_registry.h"
#include "diagnostics/diagnostics.h"
#include "dictionary/packet_layout.h"

namespace TarnLinkPrivate {

namespace {

// What the shipped definitions mostly have at most.
constexpr std::size_t kTypicalParameters = 4;
// Only a first reservation; a definition with more parameters or symbols than these still grows
// the vector as usual.
constexpr std::size_t kTypicalSymbols = 8;

constexpr char kDuplicateName[] = "\n\nERROR - Duplicate Tarn Command Name found : ";
constexpr char kDuplicateTypeCode[] = "\n\nERROR - Duplicate Major Type, Minor Type, and Function code found!";
constexpr char kDuplicateOpcode[] = "\n\nERROR - Duplicate Diag Opcode code found!";
constexpr char kExistingCommand[] = "\n\n\t\t Existing Command Name: ";

// Indexed by the major code, so the entries follow the codes from kMajorVideo up to
// kMajorDiagnostic, the range MajorTypeName and MajorCodeOf accept.
constexpr const char* kMajorNames[] = {"VIDEO", "AUDIO", "SYSTEM", "DIAGNOSTIC"};
constexpr char kInvalidMajorName[] = "*INVALID*";

// False, naming the command that holds the key, when the index has it.
template <typename Index, typename Key>
bool IsKeyFree(const Index& index, const Key& key, const char* conflict)
{
    // The index maps a key to the name of the command that registered it, so the message can show
    // that command's name after the conflict text.
    const auto existing = index.find(key);
    if (existing == index.end()) {
        return true;
    }
    VerboseMessage(conflict, kExistingCommand, existing->second);
    return false;
}

} // namespace

// A code above kMajorDiagnostic gives the invalid marker instead of reading past the end of the
// name table.
const char* MajorTypeName(std::uint32_t major)
{
    return major <= kMajorDiagnostic ? kMajorNames[major] : kInvalidMajorName;
}

// ---- CommandFormat ----

CommandFormat::~CommandFormat() = default;

// Derived formats call this first and then reset their own fields.
void CommandFormat::Clear()
{
    name_.clear();
    parameters_.clear();
    symbols_.clear();
    sourceFile_.reset();
}

const std::string& CommandFormat::SourceFile() const
{
    // Function-local, so a definition without a source file still returns a reference that stays
    // valid.
    static const std::string unknown;
    return sourceFile_ ? *sourceFile_ : unknown;
}

// Base defaults: no variable-length data, a precompute with nothing to do, and no keys beyond the
// name to register.
bool CommandFormat::HasVariableLengthData() const { return false; }

// The name is looked up through the registry's hash index of registered definitions.
bool CommandFormat::IsUnique() const
{
    if (IsNameRegistered(name_)) {
        VerboseMessage(kDuplicateName, name_);
        return false;
    }
    return true;
}

bool CommandFormat::Precompute() { return true; }

void CommandFormat::RegisterUniqueKeys() const {}

// A linear search that returns the first parameter with that name, or null when there is none.
const ParameterDefinition* CommandFormat::FindParameter(std::string_view name) const
{
    for (const ParameterDefinition& parameter : parameters_) {
        if (std::string_view(parameter.name) == name) {
            return &parameter;
        }
    }
    return nullptr;
}

bool CommandFormat::AddParameter(ParameterDefinition parameter)
{
    // A name the definition already has is refused, leaving the list unchanged.
    if (HasParameter(parameter.name)) {
        return false;
    }
    // Room for a typical definition at once, instead of growing one element
    // at a time through start-up's hundreds of definitions.
    if (parameters_.empty()) {
        parameters_.reserve(kTypicalParameters);
    }
    parameters_.push_back(std::move(parameter));
    return true;
}

bool CommandFormat::AddSymbol(std::string_view name, std::int32_t value)
{
    // A null output pointer makes this a presence test only.
    if (FindSymbol(name, nullptr)) {
        return false;
    }
    if (symbols_.empty()) {
        symbols_.reserve(kTypicalSymbols);
    }
    symbols_.push_back({std::string(name), value});
    return true;
}

bool CommandFormat::FindSymbol(std::string_view name, std::int32_t* value) const
{
    for (const SymbolDefinition& symbol : symbols_) {
        if (std::string_view(symbol.name) == name) {
            // The output is written only on a match, so a failed lookup leaves the caller's value
            // as it was.
            if (value != nullptr) {
                *value = symbol.value;
            }
            return true;
        }
    }
    return false;
}

bool CommandFormat::GetNthSymbol(std::int64_t n, std::string* name, std::int32_t* value) const
{
    // Negative n is rejected before the unsigned cast; with 3 symbols, n = 2 gives the last and n
    // = 3 fails with both outputs untouched.
    if (n < 0 || static_cast<std::uint64_t>(n) >= symbols_.size()) {
        return false;
    }
    const SymbolDefinition& symbol = symbols_[static_cast<std::size_t>(n)];
    if (name != nullptr) {
        *name = symbol.name;
    }
    if (value != nullptr) {
        *value = symbol.value;
    }
    return true;
}

// ---- TarnDataCommandFormat ----

void TarnDataCommandFormat::Clear()
{
    CommandFormat::Clear();
    hasVariableLengthData_ = false;
    sizes_ = PacketSizes();
    plan_ = PacketPlan();
}

bool TarnDataCommandFormat::Precompute()
{
    // Cleared first, so a failed layout does not leave the plan of an earlier layout behind.
    plan_ = PacketPlan();
    if (!PrecomputeLayout(*this)) {
        return false;
    }
    // Planned only after the layout has stored its sizes, which the plan is built from.
    plan_ = PlanPackets(*this);
    return true;
}

// ---- TarnCommandFormat ----

void TarnCommandFormat::Clear()
{
    TarnDataCommandFormat::Clear();
    // 65535 is above the minor and function maxima (63 and 127), so Validate reports an unset
    // address until SetAddress or the type block supplies one.
    major_ = kMajorDiagnostic;
    minor_ = 65535;
    function_ = 65535;
}

bool TarnCommandFormat::IsUnique() const
{
    // Short-circuits: the type code is checked only when the name is free, so a definition gets at
    // most one duplicate message.
    return CommandFormat::IsUnique() &&
           IsKeyFree(GetTypeCodeIndex(), TypeCode(major_, minor_, function_), kDuplicateTypeCode);
}

void TarnCommandFormat::RegisterUniqueKeys() const { RegisterTypeCode(TypeCode(major_, minor_, function_), Name()); }

bool TarnCommandFormat::WritePacketHeader(bool isSend, std::int32_t payloadLength, unsigned char* out) const
{
    // The header's flag is the inverse of isSend.
    return WriteTarnPacketHeader(TarnCommandHeader{major_, minor_, function_, !isSend}, payloadLength, out);
}

void TarnCommandFormat::SetAddress(std::uint32_t major, std::uint16_t minor, std::uint16_t function)
{
    major_ = major;
    minor_ = minor;
    function_ = function;
}

// ---- DiagCommandFormat ----

bool DiagCommandFormat::IsUnique() const
{
    return CommandFormat::IsUnique() && IsKeyFree(GetOpcodeIndex(), opcode_, kDuplicateOpcode);
}

void DiagCommandFormat::RegisterUniqueKeys() const { RegisterOpcode(opcode_, Name()); }

// The direction is not used; a Diag header is the same both ways, and writing it cannot fail here.
bool DiagCommandFormat::WritePacketHeader(bool, std::int32_t payloadLength, unsigned char* out) const
{
    WriteDiagPacketHeader(opcode_, payloadLength, out);
    return true;
}

// ---- MetaCommandFormat ----

void MetaCommandFormat::Clear()
{
    CommandFormat::Clear();
    start_.clear();
    repeat_.clear();
    stop_.clear();
}

void MetaCommandFormat::SetSequence(const std::string& start, const std::string& repeat, const std::string& stop)
{
    start_ = start;
    repeat_ = repeat;
    stop_ = stop;
}

} // namespace TarnLinkPrivate
