/*
 * Builds and caches per-command packet layouts from the dictionary's command info for the virtual
 * device. Find makes a layout on first use: it sums the fixed parameter sizes for sends and for
 * requests and fills in the meta owner. FindByHeader first maps a packet's header to a command
 * name through indexes built lazily from every command. Lookups that find nothing are not cached,
 * and Clear drops all caches so that a reloaded dictionary is read again.
 */
#include "command_layout.h"

#include <cstdint>

#include "packet_format.h"

namespace TarnLinkVirtual {
namespace {

constexpr char kByteStreamType[] = "BYTES";

struct TypeSize {
    const char* name;
    std::size_t size;
};
// Widths in bytes. A type missing from this table, BYTES included, gets size 0.
constexpr TypeSize kTypeSizes[] = {{"INT8", 1},  {"UINT8", 1},  {"INT16", 2}, {"UINT16", 2},
                                   {"INT32", 4}, {"UINT32", 4}, {"INT64", 8}, {"UINT64", 8}};

std::size_t FixedSizeOf(const std::string& typeName)
{
    for (const TypeSize& type : kTypeSizes) {
        if (typeName == type.name) {
            return type.size;
        }
    }
    return 0;
}

ParameterLayout MakeParameterLayout(const TarnLink::ParameterInfo& info)
{
    ParameterLayout parameter;
    parameter.name = info.name;
    parameter.isByteStream = info.typeName == kByteStreamType;
    // A byte stream, like any unlisted type, adds nothing to the fixed sizes and is only flagged.
    parameter.size = parameter.isByteStream ? 0 : FixedSizeOf(info.typeName);
    parameter.requestData = info.requiredForRequestData;
    return parameter;
}

// The header's bit layout is the wire format's own (packet_format.h): the
// device speaks the library's format, and the tests, whose packets are
// written out byte by byte, are the second opinion on it.
unsigned char TypeByteOf(const TarnLink::CommandInfo& info) { return Wire::TarnTypeByte(info.major, info.minor); }

unsigned char FunctionByteOf(const TarnLink::CommandInfo& info) { return Wire::TarnFunctionByte(info.function, false); }

unsigned TarnHeaderKey(unsigned char typeByte, unsigned char functionByte)
{
    // Clearing kRequestDataBit gives a request and its plain form the same key. The cast keeps
    // only the low 8 bits of the masked byte, so the type byte sits in bits 8 to 15 and the
    // function byte in bits 0 to 7. For example, type byte 0x12 gives 0x12 << 8 ORed with the
    // masked function byte.
    return (static_cast<unsigned>(typeByte) << 8) | static_cast<unsigned char>(functionByte & ~kRequestDataBit);
}

const std::string* NameIn(const std::unordered_map<unsigned, std::string>& index, unsigned key)
{
    auto found = index.find(key);
    return found != index.end() ? &found->second : nullptr;
}

std::unique_ptr<CommandLayout> MakeLayout(TarnLink::CommandInfo& info)
{
    auto layout = std::make_unique<CommandLayout>();
    // info is taken by non-const reference so its strings can be moved out; the caller must not
    // read them afterwards.
    layout->name = std::move(info.name);
    layout->kind = info.kind;
    layout->typeByte = TypeByteOf(info);
    layout->functionByte = FunctionByteOf(info);
    layout->opcode = static_cast<unsigned char>(info.opcode & Wire::kLargestDiagOpcode);
    layout->startCommand = std::move(info.startCommand);
    layout->repeatCommand = std::move(info.repeatCommand);
    layout->stopCommand = std::move(info.stopCommand);
    for (const TarnLink::ParameterInfo& parameterInfo : info.parameters) {
        ParameterLayout parameter = MakeParameterLayout(parameterInfo);
        // Every parameter counts toward the send size, but only request-data parameters count
        // toward the request size. For example, an INT16 marked for request data plus a UINT32
        // gives send 6 and request 2.
        layout->sendFixedSize += parameter.size;
        layout->sendHasByteStream = layout->sendHasByteStream || parameter.isByteStream;
        if (parameter.requestData) {
            layout->requestFixedSize += parameter.size;
            layout->requestHasByteStream = layout->requestHasByteStream || parameter.isByteStream;
        }
        layout->parameters.push_back(std::move(parameter));
    }
    return layout;
}

} // namespace

const CommandLayout* CommandLayouts::Find(const std::string& name)
{
    auto found = layouts_.find(name);
    if (found != layouts_.end()) {
        return found->second.get();
    }
    TarnLink::CommandInfo info;
    if (!TarnLink::TarnDictionary::GetCommandInfo(name.c_str(), &info)) {
        return nullptr; // not cached: the dictionary may be loaded later
    }
    // The meta owners are loaded only once the dictionary has answered for a name.
    LoadMetaOwners();
    std::unique_ptr<CommandLayout> layout = MakeLayout(info);
    auto owner = metaOwners_.find(name);
    if (owner != metaOwners_.end()) {
        layout->metaOwner = owner->second;
    }
    // The lookup above missed, so emplace inserts. The pointer stays valid until Clear because the
    // map holds unique_ptrs.
    return layouts_.emplace(name, std::move(layout)).first->second.get();
}

const CommandLayout* CommandLayouts::FindByHeader(const unsigned char* packet, std::size_t length)
{
    LoadHeaderIndex();
    const std::string* name = nullptr;
    // A diag packet is recognized by its magic first. Otherwise a Tarn packet needs a full header
    // that begins with two transport marks.
    if (HasDiagMagic(packet, length)) {
        name = NameIn(diagOpcodes_, packet[kDiagOpcodeOffset]);
    } else if (length >= kTarnHeaderLength && packet[0] == kTransportMark && packet[1] == kTransportMark) {
        name = NameIn(tarnHeaders_, TarnHeaderKey(packet[kTypeByteOffset], packet[kFunctionByteOffset]));
    }
    return name != nullptr ? Find(*name) : nullptr;
}

void CommandLayouts::Clear()
{
    // The loaded flags are reset with the maps, so the next lookup reads the dictionary again.
    layouts_.clear();
    metaOwners_.clear();
    metaOwnersLoaded_ = false;
    tarnHeaders_.clear();
    diagOpcodes_.clear();
    headerIndexLoaded_ = false;
}

void CommandLayouts::LoadHeaderIndex()
{
    if (headerIndexLoaded_) {
        return;
    }
    for (const std::string& name : TarnLink::TarnDictionary::GetCommandNames()) {
        TarnLink::CommandInfo info;
        if (!TarnLink::TarnDictionary::GetCommandInfo(name.c_str(), &info)) {
            continue;
        }
        if (info.kind == TarnLink::CommandKind::kTarn) {
            tarnHeaders_.emplace(TarnHeaderKey(TypeByteOf(info), FunctionByteOf(info)), name);
        } else if (info.kind == TarnLink::CommandKind::kDiag) {
            // Keyed by the opcode's low byte. Since emplace never replaces an entry, the first
            // listed command keeps a shared key.
            diagOpcodes_.emplace(info.opcode & 0xFFu, name);
        }
    }
    // The index stays unloaded while no Tarn command exists, so a later call retries once the
    // dictionary has loaded.
    headerIndexLoaded_ = !tarnHeaders_.empty(); // the dictionary may be loaded later
}

// A command that several meta definitions share serves the first of them in
// name order.
void CommandLayouts::LoadMetaOwners()
{
    if (metaOwnersLoaded_) {
        return;
    }
    for (const std::string& name : TarnLink::TarnDictionary::GetCommandNames()) {
        TarnLink::CommandInfo info;
        if (!TarnLink::TarnDictionary::GetCommandInfo(name.c_str(), &info) ||
            info.kind != TarnLink::CommandKind::kMeta) {
            continue;
        }
        for (const std::string* member : {&info.startCommand, &info.repeatCommand, &info.stopCommand}) {
            metaOwners_.emplace(*member, name);
        }
    }
    // Unlike the header index, this is marked loaded even when no meta command was found; only
    // Clear makes it rebuild.
    metaOwnersLoaded_ = true;
}

} // namespace TarnLinkVirtual
