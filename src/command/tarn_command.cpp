// The command object: name, direction, conduit, status and typed parameters.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "command/command_status.h"
#include "command/command_state.h"
#include "dictionary/parameter_type.h"
#include "tarnlink/TarnCommand.h"
#include "tarnlink/TarnLimits.h"

namespace TarnLink {

using TarnLinkPrivate::CommandState;
using TarnLinkPrivate::ParameterValue;

namespace {
// Returned by GetStatusAsStringConstant for a status value that has no constant name.
constexpr char kBogusStatusText[] = "BOGUS_TL_STATUS";

// A missing parameter gives false, another stored type throws bad_variant_cast.
template <class T>
bool ReadExact(const CommandState& state, const char* name, T& value)
{
    const ParameterValue* stored = state.Find(name);
    if (stored == nullptr) {
        return false;
    }
    // The caller's variable is written only once the parameter is found, so on false it keeps what
    // it held.
    value = stored->GetInteger<T>();
    return true;
}

// The stored byte sequence; null when the parameter is missing; throws
// bad_variant_cast when it holds another type.
const std::vector<char>* StoredBytes(const CommandState& state, const char* name)
{
    const ParameterValue* stored = state.Find(name);
    if (stored == nullptr) {
        return nullptr;
    }
    // A parameter stored as an integer or a symbol has no bytes. Throwing here lets callers tell
    // that case from a missing parameter, which gives null.
    const std::vector<char>* bytes = stored->Bytes();
    if (bytes == nullptr) {
        throw VariantImpl::bad_variant_cast();
    }
    return bytes;
}

// The slot a setter writes; null for a null name, which sets nothing.
ParameterValue* SlotToSet(CommandState& state, const char* name)
{
    // The name is measured with strlen, so it must be NUL-terminated; the setter then overwrites
    // the returned slot with its value.
    return name != nullptr ? &state.Assign(name, std::strlen(name)) : nullptr;
}
} // namespace

TarnCommand::TarnCommand() : state_(new CommandState) {}

TarnCommand::TarnCommand(const char* name) : state_(new CommandState) { state_->Rename(name); }

TarnCommand::TarnCommand(const char* name, std::int32_t conduitId) : TarnCommand(name)
{
    state_->conduitId = conduitId;
}

// Each command owns a separate CommandState, and copying duplicates the whole state, so a copy's
// parameters change independently of the original's.
TarnCommand::TarnCommand(const TarnCommand& other) : state_(new CommandState(*other.state_)) {}

TarnCommand::TarnCommand(const TarnCommand& other, std::int32_t conduitId) : TarnCommand(other)
{
    state_->conduitId = conduitId;
}

// Deletes whichever state the object holds at the end, which after Swap or assignment is the one
// it received.
TarnCommand::~TarnCommand() { delete state_; }

TarnCommand& TarnCommand::operator=(const TarnCommand& other)
{
    // Copy-and-swap: the copy is built first, so if it throws the target is unchanged; the old
    // state leaves with copy when copy is destroyed.
    TarnCommand copy(other);
    Swap(copy);
    return *this;
}

void TarnCommand::Swap(TarnCommand& other) noexcept { std::swap(state_, other.state_); }

void TarnCommand::SetCommandName(const char* name)
{
    // A null name is ignored and the current name stays.
    if (name != nullptr) {
        state_->Rename(name);
    }
}
const char* TarnCommand::GetCommandName() const { return state_->name.c_str(); }
void TarnCommand::SetConduitID(std::int32_t conduitId) { state_->conduitId = conduitId; }
std::int32_t TarnCommand::GetConduitID() const { return state_->conduitId; }

void TarnCommand::SetupSendCommand() { state_->isSend = true; }
void TarnCommand::SetupRequestDataCommand() { state_->isSend = false; }
bool TarnCommand::IsSendCommand() const { return state_->isSend; }
bool TarnCommand::IsRequestDataCommand() const { return !state_->isSend; }

void TarnCommand::SetStatus(CommandStatus_t status) { state_->status = status; }
CommandStatus_t TarnCommand::GetStatus() const { return state_->status; }

const char* TarnCommand::GetStatusAsStringConstant() const
{
    const char* name = TarnLinkPrivate::StatusConstantName(state_->status);
    // StatusConstantName gives null for a status with no name, such as an integer cast to
    // CommandStatus_t that matches no constant.
    return name != nullptr ? name : kBogusStatusText;
}

// Success and good are the same test and bad is its negation, so kTLNotSupported, kTLTimeOut and
// every other non-success status count as bad.
bool TarnCommand::IsStatusSuccess() const { return state_->status == kTLSuccess; }
bool TarnCommand::IsStatusGood() const { return state_->status == kTLSuccess; }
bool TarnCommand::IsStatusBad() const { return state_->status != kTLSuccess; }
bool TarnCommand::IsStatusFail() const { return state_->status == kTLFail; }
bool TarnCommand::IsStatusNotSupported() const { return state_->status == kTLNotSupported; }
bool TarnCommand::IsStatusTransmitError() const { return state_->status == kTLTransmitFailure; }
bool TarnCommand::IsStatusTimeout() const { return state_->status == kTLTimeOut; }

// Each row that parameter_type_table.h expands through this macro defines a SetParam and GetParam
// pair named from Id and typed by CppType. The setter ignores a null name, and the getter reads
// only a parameter stored with that exact type.
#define TARNLINK_INTEGER_TYPE(Id, keyword, size, CppType, dumpName) \
    void TarnCommand::SetParam##Id(const char* name, CppType value) \
    {                                                               \
        if (ParameterValue* slot = SlotToSet(*state_, name)) {      \
            slot->SetInteger(value);                                \
        }                                                           \
    }                                                               \
    bool TarnCommand::GetParam##Id(const char* name, CppType& value) const { return ReadExact(*state_, name, value); }
#include "dictionary/parameter_type_table.h"

void TarnCommand::SetParamByteStream(const char* name, const char* data, std::size_t length)
{
    // Null data with a nonzero length is refused and leaves the parameter as it was; null data
    // with length zero stores an empty sequence.
    if (data == nullptr && length != 0) {
        return;
    }
    if (ParameterValue* slot = SlotToSet(*state_, name)) {
        slot->SetBytes(data, length);
    }
}

void TarnCommand::SetParamBySymbol(const char* name, const char* symbol)
{
    if (symbol == nullptr) {
        return;
    }
    // A symbol beyond kMaxSymbolLength is kept as it came, so that the
    // parameter no longer holds an earlier value: resolving it fails, and so
    // does the command's compilation, rather than sending what the host
    // replaced.
    const std::size_t length = std::strlen(symbol);
    // An empty symbol is ignored, so the parameter keeps any earlier value.
    if (length == 0) {
        return;
    }
    if (ParameterValue* slot = SlotToSet(*state_, name)) {
        slot->SetSymbol(symbol, length);
    }
}

bool TarnCommand::GetParamByteStreamLength(const char* name, std::size_t* length) const
{
    if (length == nullptr) {
        return false;
    }
    const std::vector<char>* bytes = StoredBytes(*state_, name);
    if (bytes == nullptr) {
        return false;
    }
    *length = bytes->size();
    return true;
}

bool TarnCommand::GetParamByteStream(const char* name, char* buffer, std::size_t bufferSize, std::size_t* length) const
{
    const std::vector<char>* bytes = StoredBytes(*state_, name);
    if (bytes == nullptr) {
        return false;
    }
    // The stored length is reported before the size check, so a caller can learn it from a failed
    // call, size a buffer and retry. For example, 10 stored bytes with bufferSize 4 set *length to
    // 10 and return false.
    if (length != nullptr) {
        *length = bytes->size();
    }
    if (bytes->size() > bufferSize) {
        return false;
    }
    // An empty sequence succeeds without touching buffer, which may then be null.
    if (!bytes->empty()) {
        if (buffer == nullptr) {
            return false;
        }
        std::memcpy(buffer, bytes->data(), bytes->size());
    }
    return true;
}

bool TarnCommand::GetParamByteStreamBuffer(const char* name, char** data, std::size_t* length) const
{
    if (data == nullptr || length == nullptr) {
        return false;
    }
    // Unlike StoredBytes, this gives false rather than an exception for a parameter of another
    // type.
    ParameterValue* stored = state_->Find(name);
    std::vector<char>* bytes = stored != nullptr ? stored->Bytes() : nullptr;
    if (bytes == nullptr) {
        return false;
    }
    *data = bytes->data();
    *length = bytes->size();
    // An empty sequence still writes *data and a zero *length but returns false.
    return !bytes->empty();
}

bool TarnCommand::GetParamSetSymbol(const char* name, char* buffer, std::size_t bufferSize) const
{
    const ParameterValue* stored = state_->Find(name);
    const std::string* symbol = stored != nullptr ? stored->Symbol() : nullptr;
    // An overlong symbol is never handed out: every buffer sized from
    // kMaxSymbolLength keeps its terminating NUL.
    if (symbol == nullptr || symbol->size() > kMaxSymbolLength || buffer == nullptr || bufferSize < symbol->size()) {
        return false;
    }
    // The whole buffer is zeroed before the copy, so every byte past the symbol is NUL: symbol
    // "AB" in an 8-byte buffer leaves A, B and six NULs.
    std::fill(buffer, buffer + bufferSize, '\0');
    std::memcpy(buffer, symbol->data(), symbol->size());
    return true;
}

bool TarnCommand::IsParamSet(const char* name) const { return state_->Find(name) != nullptr; }

bool TarnCommand::IsParamSetBySymbol(const char* name) const
{
    const ParameterValue* stored = state_->Find(name);
    return stored != nullptr && stored->IsSymbol();
}

bool TarnCommand::IsParamSetBySymbolEqualTo(const char* name, const char* symbol) const
{
    const ParameterValue* stored = state_->Find(name);
    // Compares the full stored text with symbol; a null symbol gives false.
    return stored != nullptr && stored->IsSymbol() && symbol != nullptr && *stored->Symbol() == symbol;
}

void TarnCommand::ClearParameters() { state_->ClearParameters(); }

} // namespace TarnLink
