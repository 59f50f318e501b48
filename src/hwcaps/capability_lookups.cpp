/*
 * Answers capability questions by key as booleans, integers or strings. Each lookup first asks the
 * manager's interceptor when one is set and the question names either no conduit or the
 * interceptor's conduit. When the interceptor gives no answer, the lookup reads the stored
 * capability sets, using the conduit's set and the default set in an order that differs by kind. A
 * conduit id of zero means the default set. The helpers turn a missing set into false.
 */
#include "hwcaps/capability_lookups.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "hwcaps/caps_handle_record.h"

namespace TarnLinkPrivate {

using TarnLink::HWCaps::CmdParamConditionList;
using TarnLink::HWCaps::TarnHWCaps;
using TarnLink::HWCaps::TarnHWCapsInterceptor;
using TarnLink::HWCaps::TarnHWCapsManager;

namespace {

constexpr std::string_view kTrueTexts[] = {"TRUE", "true", "True"};

// An interceptor bound to one conduit still answers questions with conduit id zero; a question for
// any other conduit bypasses it.
TarnHWCapsInterceptor* ActiveInterceptor(const TarnHWCapsManager& manager, std::int32_t conduitId)
{
    TarnHWCapsInterceptor* interceptor = manager.GetInterceptor();
    if (interceptor == nullptr || (conduitId != 0 && conduitId != manager.GetInterceptorConduitID())) {
        return nullptr;
    }
    return interceptor;
}

// A boolean is a string property with one of the true texts, compared up to
// a NUL byte as a copy into a C buffer would be. Read in place: a question
// asked from a host's playback loop copies nothing.
bool ReadBoolean(const TarnHWCaps* caps, const char* key, CmdParamConditionList* cond)
{
    const std::string* text =
        caps != nullptr ? TarnLink::VariantImpl::variant_cast<std::string>(CapsProperty(*caps, key, cond)) : nullptr;
    if (text == nullptr) {
        return false;
    }
    // The view is built from c_str, so it stops at the first NUL; "TRUE" followed by a NUL and
    // more text still reads as true.
    const std::string_view upToNul(text->c_str());
    return std::find(std::begin(kTrueTexts), std::end(kTrueTexts), upToNul) != std::end(kTrueTexts);
}

bool ReadInteger(const TarnHWCaps* caps, const char* key, std::int32_t* value, CmdParamConditionList* cond)
{
    std::int32_t read = 0;
    // value is written only on success, and a null value still lets the call report whether the
    // property reads as an integer.
    if (caps == nullptr || !caps->GetPropertyAsInteger(key, &read, cond)) {
        return false;
    }
    if (value != nullptr) {
        *value = read;
    }
    return true;
}

bool ReadString(const TarnHWCaps* caps, const char* key, char* buffer, std::size_t size, CmdParamConditionList* cond)
{
    if (caps == nullptr || !caps->IsPropertyString(key, cond)) {
        return false;
    }
    // The buffer is zeroed first, so a string shorter than size leaves the rest of the buffer
    // filled with NULs.
    std::memset(buffer, 0, size);
    return caps->GetPropertyAsString(key, size, buffer, cond);
}

} // namespace

bool LookupBoolProperty(const char* key, CmdParamConditionList* cond, std::int32_t conduitId)
{
    const TarnHWCapsManager& manager = *TarnHWCapsManager::Instance();
    if (TarnHWCapsInterceptor* interceptor = ActiveInterceptor(manager, conduitId)) {
        bool answer = false;
        // The interceptor's answer is used only when it reports one; otherwise the stored property
        // is read.
        if (interceptor->GetBoolPropValue(key, &answer, cond, conduitId)) {
            return answer;
        }
    }
    // For a nonzero conduit only that conduit's set is asked; a missing set reads as false with no
    // fallback to the default set.
    return ReadBoolean(conduitId != 0 ? manager.GetHWCapsPtr(conduitId) : manager.GetHWCapsPtr().Get(), key, cond);
}

bool LookupIntegerProperty(const char* key, std::int32_t* value, CmdParamConditionList* cond, std::int32_t conduitId)
{
    const TarnHWCapsManager& manager = *TarnHWCapsManager::Instance();
    if (TarnHWCapsInterceptor* interceptor = ActiveInterceptor(manager, conduitId)) {
        if (interceptor->GetIntegerPropertyValue(key, value, cond, conduitId)) {
            return true;
        }
    }
    // Unlike booleans, a conduit with no stored set falls back to the default set. A conduit set
    // that exists but lacks the key does not fall back.
    if (conduitId != 0) {
        if (const TarnHWCaps* conduitCaps = manager.GetHWCapsPtr(conduitId)) {
            return ReadInteger(conduitCaps, key, value, cond);
        }
    }
    return ReadInteger(manager.GetHWCapsPtr().Get(), key, value, cond);
}

bool LookupStringProperty(const char* key, char* buffer, std::size_t size, CmdParamConditionList* cond,
                          std::int32_t conduitId)
{
    const TarnHWCapsManager& manager = *TarnHWCapsManager::Instance();
    // A null or empty buffer fails before anything is asked, so neither the interceptor nor
    // ReadString ever sees one.
    if (buffer == nullptr || size == 0) {
        return false;
    }
    if (TarnHWCapsInterceptor* interceptor = ActiveInterceptor(manager, conduitId)) {
        if (interceptor->GetStringPropertyValue(key, buffer, size, cond, conduitId)) {
            return true;
        }
    }
    // Strings fall back to the default set whenever the conduit's read fails, including when the
    // conduit's set lacks the key or holds it as a non-string.
    if (conduitId != 0 && ReadString(manager.GetHWCapsPtr(conduitId), key, buffer, size, cond)) {
        return true;
    }
    return ReadString(manager.GetHWCapsPtr().Get(), key, buffer, size, cond);
}

} // namespace TarnLinkPrivate
