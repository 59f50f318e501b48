/*
 * Implements the host-facing condition list as a thin handle over a heap-allocated
 * ConditionContents, which the list owns and deletes with itself. Copying duplicates the contents,
 * so two lists never share one. Adding goes through AddIntegerCondition and AddSymbolCondition,
 * the helpers the capability-file parser also uses. Removal, lookup and indexed listing read the
 * contents' nested map from command to parameter to condition value directly, and MatchRequired
 * compares two lists' condition sets.
 */
#include <iterator>
#include <memory>

#include "hwcaps/buffer_copy.h"
#include "hwcaps/condition_contents.h"
#include "tarnlink/TarnHWCaps.h"

namespace TarnLink {
namespace HWCaps {

using TarnLinkPrivate::ConditionContents;

CmdParamConditionList::CmdParamConditionList() : contents_(new ConditionContents()) {}

// The copy gets its own ConditionContents, so changing either list afterwards leaves the other as
// it was.
CmdParamConditionList::CmdParamConditionList(const CmdParamConditionList& other)
    : contents_(new ConditionContents(*other.contents_))
{
}

CmdParamConditionList& CmdParamConditionList::operator=(const CmdParamConditionList& other)
{
    // Self-assignment is skipped; otherwise the existing contents object is overwritten in place
    // and this list keeps its own pointer.
    if (this != &other) {
        *contents_ = *other.contents_;
    }
    return *this;
}

CmdParamConditionList::~CmdParamConditionList() { delete contents_; }

bool CmdParamConditionList::AddCmdParamIntegerValue(const char* command, const char* parameter, std::int32_t value)
{
    return TarnLinkPrivate::AddIntegerCondition(*contents_, command, parameter, value);
}

bool CmdParamConditionList::AddCmdParamSymbolValue(const char* command, const char* parameter, const char* symbol)
{
    return TarnLinkPrivate::AddSymbolCondition(*contents_, command, parameter, symbol);
}

void CmdParamConditionList::RemoveCmdParamValue(const char* command, const char* parameter)
{
    // Null names remove nothing.
    if (command == nullptr || parameter == nullptr) {
        return;
    }
    const auto commandEntry = contents_->conditions.find(command);
    if (commandEntry == contents_->conditions.end()) {
        return;
    }
    // Removing a command's last parameter also drops the command's entry, so no command is left
    // holding an empty parameter map.
    commandEntry->second.erase(parameter);
    if (commandEntry->second.empty()) {
        contents_->conditions.erase(commandEntry);
    }
}

bool CmdParamConditionList::ConditionExists(const char* command, const char* parameter) const
{
    return contents_->Find(command, parameter) != nullptr;
}

bool CmdParamConditionList::GetConditionValue(const char* command, const char* parameter, std::int32_t* value) const
{
    const TarnLinkPrivate::ConditionValue* condition = contents_->Find(command, parameter);
    // False when there is no place to write or no such condition; value is left untouched then.
    if (value == nullptr || condition == nullptr) {
        return false;
    }
    *value = condition->value;
    return true;
}

std::int32_t CmdParamConditionList::GetNumConditions() const { return static_cast<std::int32_t>(contents_->Count()); }

bool CmdParamConditionList::GetNthConditionInfo(std::int32_t n, std::size_t commandSize, char* command,
                                                std::size_t parameterSize, char* parameter, std::int32_t* value,
                                                std::size_t symbolSize, char* symbol) const
{
    // n counts conditions across all commands: commands in the order of the conditions map, and
    // each command's parameters in its own map order. With command A holding two parameters and B
    // one, n = 2 skips A (remaining 2 ≥ 2 becomes 0) and returns B's first parameter.
    if (value == nullptr || n < 0 || n >= GetNumConditions()) {
        return false;
    }
    std::int32_t remaining = n;
    for (const auto& commandEntry : contents_->conditions) {
        const auto count = static_cast<std::int32_t>(commandEntry.second.size());
        if (remaining >= count) {
            remaining -= count;
            continue;
        }
        auto parameterEntry = commandEntry.second.begin();
        std::advance(parameterEntry, remaining);
        const TarnLinkPrivate::ConditionValue& condition = parameterEntry->second;
        // Every name is checked against its buffer before any is copied out, so a false result for
        // a buffer that is too small leaves every output as it was.
        if (!TarnLinkPrivate::NameFits(commandEntry.first, commandSize, command) ||
            !TarnLinkPrivate::NameFits(parameterEntry->first, parameterSize, parameter) ||
            !TarnLinkPrivate::NameFits(condition.symbol, symbolSize, symbol)) {
            return false;
        }
        TarnLinkPrivate::CopyNameOut(commandEntry.first, commandSize, command);
        TarnLinkPrivate::CopyNameOut(parameterEntry->first, parameterSize, parameter);
        *value = condition.value;
        TarnLinkPrivate::CopyNameOut(condition.symbol, symbolSize, symbol);
        return true;
    }
    return false;
}

bool CmdParamConditionList::MatchRequired(const CmdParamConditionList& other) const
{
    return contents_->SameConditionsAs(*other.contents_);
}

} // namespace HWCaps
} // namespace TarnLink
