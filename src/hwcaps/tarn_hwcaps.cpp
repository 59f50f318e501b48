/*
 * Answers hardware capability questions for one hardware type, using capability data looked up
 * once, at construction, by the type name. Each query reads that data through the record the
 * object owns. When no data was found, queries answer false or zero, and those that fill a text
 * buffer first write an empty text to it. Property queries go through CapsProperty with the host's
 * optional condition list. Command-parameter queries go through a value entry that holds either an
 * integer range or a list of symbol names, while per-command timeouts and the stored condition
 * lists come from the same data.
 */
#include <iterator>
#include <memory>
#include <string>

#include "hwcaps/buffer_copy.h"
#include "hwcaps/caps_handle_record.h"
#include "hwcaps/hwcaps_data.h"
#include "hwcaps/hwcaps_registry.h"
#include "dictionary/command_registry.h"
#include "tarnlink/TarnHWCaps.h"

namespace TarnLink {
namespace HWCaps {

using TarnLinkPrivate::CapsHandleRecord;
using TarnLinkPrivate::CapsProperty;
using TarnLinkPrivate::CommandValueEntry;
using TarnLinkPrivate::ConditionContents;
using TarnLinkPrivate::ConditionsOf;
using TarnLinkPrivate::HWCapsData;
using TarnLinkPrivate::SymbolNames;
using TarnLinkPrivate::ValueRange;
using VariantImpl::variant_cast;

// The record is allocated here and deleted by the destructor; the type name is stored in it first
// because the lookup reads it from there and fills the record's data.
TarnHWCaps::TarnHWCaps(const char* hardwareType) : record_(new CapsHandleRecord())
{
    record_->typeName = hardwareType;
    TarnLinkPrivate::FindHWCapsEntry(record_->typeName, &record_->data);
}

TarnHWCaps::~TarnHWCaps() { delete record_; }

const char* TarnHWCaps::GetHWGuidOrName() const { return record_->typeName.c_str(); }

const char* TarnHWCaps::GetHWCapsFilename() const
{
    const HWCapsData* data = record_->Data();
    // Falls back to the type name when no capability data was found, so a text is returned either
    // way.
    return data != nullptr ? data->FileName().c_str() : record_->typeName.c_str();
}

bool TarnHWCaps::HasProperty(const char* name, CmdParamConditionList* cond) const
{
    return CapsProperty(*this, name, cond) != nullptr;
}

bool TarnHWCaps::IsPropertyInteger(const char* name, CmdParamConditionList* cond) const
{
    // True only when the property found under these conditions holds a 32-bit integer; a string
    // property answers false here and true in IsPropertyString.
    return variant_cast<std::int32_t>(CapsProperty(*this, name, cond)) != nullptr;
}

bool TarnHWCaps::IsPropertyString(const char* name, CmdParamConditionList* cond) const
{
    return variant_cast<std::string>(CapsProperty(*this, name, cond)) != nullptr;
}

bool TarnHWCaps::GetPropertyAsInteger(const char* name, std::int32_t* value, CmdParamConditionList* cond) const
{
    const std::int32_t* stored = variant_cast<std::int32_t>(CapsProperty(*this, name, cond));
    // A null output pointer makes the call fail even when the property exists; value is written
    // only on success.
    if (stored == nullptr || value == nullptr) {
        return false;
    }
    *value = *stored;
    return true;
}

bool TarnHWCaps::GetPropertyAsString(const char* name, std::size_t size, char* buffer,
                                     CmdParamConditionList* cond) const
{
    const HWCapsData* data = record_->Data();
    // Only a missing data set clears the buffer; a missing property, or one of another type,
    // returns false below and leaves the buffer as it was.
    if (data == nullptr) {
        TarnLinkPrivate::CopyValueOut(std::string(), size, buffer);
        return false;
    }
    const std::string* stored = variant_cast<std::string>(CapsProperty(*this, name, cond));
    // False also when CopyValueOut reports failure for the found text.
    return stored != nullptr && TarnLinkPrivate::CopyValueOut(*stored, size, buffer);
}

std::size_t TarnHWCaps::GetNumProperties(CmdParamConditionList* cond) const
{
    const HWCapsData* data = record_->Data();
    const TarnLinkPrivate::PropertyGroup* group =
        data != nullptr ? data->FindPropertyGroup(ConditionsOf(cond)) : nullptr;
    // Zero both when no data was found and when no property group matches the conditions.
    return group != nullptr ? group->InNameOrder().size() : 0;
}

bool TarnHWCaps::GetNthPropertyName(std::size_t n, std::size_t size, char* buffer, CmdParamConditionList* cond) const
{
    const HWCapsData* data = record_->Data();
    if (data == nullptr) {
        TarnLinkPrivate::CopyValueOut(std::string(), size, buffer);
        return false;
    }
    const TarnLinkPrivate::PropertyGroup* group = data->FindPropertyGroup(ConditionsOf(cond));
    // n indexes the group's names in name order: with three names, an n of 3 returns false without
    // touching the buffer.
    if (group == nullptr || n >= group->InNameOrder().size()) {
        return false;
    }
    return TarnLinkPrivate::CopyNameOut(group->InNameOrder()[n]->name, size, buffer);
}

bool TarnHWCaps::CommandParameterHasDefinedValues(const char* command, const char* parameter,
                                                  CmdParamConditionList* cond) const
{
    const HWCapsData* data = record_->Data();
    // True for either kind of defined value, a range or a symbol list.
    return data != nullptr && data->FindCommandValue(command, parameter, ConditionsOf(cond)) != nullptr;
}

namespace {

const CommandValueEntry* CommandValueOf(const HWCapsData* data, const char* command, const char* parameter,
                                        const ConditionContents* conditions)
{
    return data != nullptr ? data->FindCommandValue(command, parameter, conditions) : nullptr;
}

const ValueRange* RangeOf(const CommandValueEntry* entry)
{
    // An entry whose range is set counts only as a range entry, so for any found entry exactly one
    // of RangeOf and SymbolsOf is non-null.
    return entry != nullptr && entry->range ? &*entry->range : nullptr;
}

const SymbolNames* SymbolsOf(const CommandValueEntry* entry)
{
    return entry != nullptr && !entry->range ? &entry->symbols : nullptr;
}

} // namespace

bool TarnHWCaps::CommandParameterHasRangeValues(const char* command, const char* parameter,
                                                CmdParamConditionList* cond) const
{
    return RangeOf(CommandValueOf(record_->Data(), command, parameter, ConditionsOf(cond))) != nullptr;
}

bool TarnHWCaps::CommandParameterHasSymbolValues(const char* command, const char* parameter,
                                                 CmdParamConditionList* cond) const
{
    return SymbolsOf(CommandValueOf(record_->Data(), command, parameter, ConditionsOf(cond))) != nullptr;
}

bool TarnHWCaps::GetCommandParameterNumSymbolValues(const char* command, const char* parameter, std::int32_t* count,
                                                    CmdParamConditionList* cond) const
{
    const SymbolNames* symbols = SymbolsOf(CommandValueOf(record_->Data(), command, parameter, ConditionsOf(cond)));
    // count is written only when both it and a symbol list exist; a range entry gives false.
    if (count == nullptr || symbols == nullptr) {
        return false;
    }
    *count = static_cast<std::int32_t>(symbols->size());
    return true;
}

bool TarnHWCaps::GetCommandParameterNthSymbolValue(const char* command, const char* parameter, std::int32_t n,
                                                   std::size_t size, char* buffer, CmdParamConditionList* cond) const
{
    const HWCapsData* data = record_->Data();
    if (data == nullptr) {
        TarnLinkPrivate::CopyValueOut(std::string(), size, buffer);
        return false;
    }
    const SymbolNames* symbols = SymbolsOf(CommandValueOf(data, command, parameter, ConditionsOf(cond)));
    // A negative n, or one past the list such as 4 for four symbols, returns false with the buffer
    // unchanged.
    if (symbols == nullptr || n < 0 || static_cast<std::size_t>(n) >= symbols->size()) {
        return false;
    }
    return TarnLinkPrivate::CopyValueOut((*symbols)[static_cast<std::size_t>(n)], size, buffer);
}

bool TarnHWCaps::GetCommandParameterRanges(const char* command, const char* parameter, std::int32_t* low,
                                           std::int32_t* high, CmdParamConditionList* cond) const
{
    const ValueRange* range = RangeOf(CommandValueOf(record_->Data(), command, parameter, ConditionsOf(cond)));
    // low and high are both written, or neither.
    if (low == nullptr || high == nullptr || range == nullptr) {
        return false;
    }
    *low = range->first;
    *high = range->second;
    return true;
}

bool TarnHWCaps::HasCommandOverrideTimeoutValue(const char* command) const
{
    const HWCapsData* data = record_->Data();
    // A null command name counts as absent rather than being viewed as a string.
    return data != nullptr && command != nullptr && data->Timeouts().count(std::string_view(command)) != 0;
}

bool TarnHWCaps::GetCommandOverrideTimeoutValue(const char* command, std::uint32_t& millisec) const
{
    const HWCapsData* data = record_->Data();
    if (data == nullptr) {
        return false;
    }
    // Once data exists, millisec is reset to zero before the lookup, so an unknown or null command
    // leaves it zero; without data it keeps the caller's value.
    millisec = 0;
    if (command == nullptr) {
        return false;
    }
    const auto stored = data->Timeouts().find(std::string_view(command));
    if (stored == data->Timeouts().end()) {
        return false;
    }
    millisec = stored->second;
    return true;
}

bool TarnHWCaps::ConfigureOverrideTimeoutsFromHWCaps() const
{
    const HWCapsData* data = record_->Data();
    if (data == nullptr) {
        return false;
    }
    // Applies the timeouts in the map's iteration order and stops at the first that cannot be set,
    // leaving those already set in place.
    for (const auto& timeout : data->Timeouts()) {
        if (!TarnLinkPrivate::SetOverrideTimeoutMillisec(timeout.first, timeout.second)) {
            return false;
        }
    }
    return true;
}

std::int32_t TarnHWCaps::GetNumCmdParamConditionLists() const
{
    const HWCapsData* data = record_->Data();
    return data != nullptr ? static_cast<std::int32_t>(data->ConditionLists().size()) : 0;
}

bool TarnHWCaps::GetNthCmdParamConditionListKeyname(std::int32_t n, char* buffer, std::size_t size) const
{
    const HWCapsData* data = record_->Data();
    if (data == nullptr) {
        TarnLinkPrivate::CopyValueOut(std::string(), size, buffer);
        return false;
    }
    // The bound is the same count GetNumCmdParamConditionLists reports; an index outside it leaves
    // the buffer unchanged.
    if (n < 0 || n >= GetNumCmdParamConditionLists()) {
        return false;
    }
    return TarnLinkPrivate::CopyNameOut(data->ConditionLists()[static_cast<std::size_t>(n)]->keyname, size, buffer);
}

namespace {

// The first stored condition list in file order that bears the keyname; the
// default list never counts.
const ConditionContents* StoredListNamed(const HWCapsData* data, const char* keyname)
{
    if (data == nullptr || keyname == nullptr) {
        return nullptr;
    }
    for (const auto& list : data->ConditionLists()) {
        if (list->keyname == keyname) {
            return list.get();
        }
    }
    return nullptr;
}

} // namespace

bool TarnHWCaps::HasCmdParamConditionListKeyname(const char* keyname) const
{
    return StoredListNamed(record_->Data(), keyname) != nullptr;
}

CmdParamConditionList* TarnHWCaps::CreateCmdParamConditionListByKeyname(const char* keyname) const
{
    // Held by a unique_ptr until the end, so an exception from the lookup or the assignment frees
    // it.
    auto created = std::make_unique<CmdParamConditionList>();
    // An unknown or null keyname still yields a new list, with default contents.
    if (const ConditionContents* stored = StoredListNamed(record_->Data(), keyname)) {
        // The stored contents are assigned to the state behind the new list, so the host's list
        // starts from the stored conditions.
        TarnLinkPrivate::StateBehind<ConditionContents>(*created) = *stored;
    }
    return created.release(); // the host owns the list
}

} // namespace HWCaps
} // namespace TarnLink
