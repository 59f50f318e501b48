// The capability set of one hardware type, read property by property.

#include <cstring>
#include <vector>

#include "c_api/handles.h"
#include "c_api/text_out.h"

using namespace TarnLinkPrivate::CApi;
using TarnLink::HWCaps::TarnHWCaps;
using TarnLink::HWCaps::TarnHWCapsFactory;

namespace {
constexpr char kUnknownType[] = "no capability set is registered for the hardware type: ";
// The property name is appended to this message by the integer and string readers.
constexpr char kNoValue[] = "the set has no value of this kind for the property: ";
constexpr char kIndexOutOfRange[] = "index out of range: ";
// As for the questions: a text is read into a growing buffer, the C++ calls
// telling no length.
constexpr std::size_t kFirstTextCapacity = 256;
constexpr std::size_t kLargestTextCapacity = 65536;

// A tl_caps_set handle is the TarnHWCaps object's own address, and a null handle fails naming
// caps.
const TarnHWCaps& SetOf(const tl_caps_set* caps) { return *reinterpret_cast<const TarnHWCaps*>(NotNull(caps, "caps")); }

// This is the same growing read as the capability questions: a text of 255 characters in a 256
// buffer is retried at 512, because length plus terminator must be below the size. When every size
// up to 65536 fails, the failure carries the message the caller built.
template <class Read>
bool ReadText(Read&& read, char* buffer, std::size_t capacity, std::size_t* length, const std::string& failure)
{
    for (std::size_t size = kFirstTextCapacity; size <= kLargestTextCapacity; size *= 2) {
        std::vector<char> text(size, '\0');
        if (read(text.data(), text.size()) && std::strlen(text.data()) + 1 < text.size()) {
            return CopyTextOut(text.data(), buffer, capacity, length);
        }
    }
    Fail(failure);
}
} // namespace

extern "C" {

// Null is the failure answer, and the message names the hardware type. A set handed out here is
// given back through tl_caps_set_free.
tl_caps_set* tl_caps_set_new(const char* hardware_type)
{
    return Guarded<tl_caps_set*>(nullptr, [&] {
        TarnHWCaps* caps = TarnHWCapsFactory::CreateHWCaps(NotNull(hardware_type, "hardware_type"));
        if (caps != nullptr && std::strcmp(caps->GetHWGuidOrName(), hardware_type) != 0) {
            TarnHWCapsFactory::DestroyHWCaps(caps);
        }
        // A type the factory does not know yields null here and a failure naming the type.
        if (caps == nullptr) {
            Fail(std::string(kUnknownType) + hardware_type);
        }
        return reinterpret_cast<tl_caps_set*>(caps);
    });
}

// The handle goes to DestroyHWCaps as it is, with no null check in this call.
void tl_caps_set_free(tl_caps_set* caps)
{
    GuardedVoid([&] {
        TarnHWCaps* set = reinterpret_cast<TarnHWCaps*>(caps);
        TarnHWCapsFactory::DestroyHWCaps(set);
    });
}

int tl_caps_set_has(const tl_caps_set* caps, const char* property, const tl_conditions* conditions)
{
    return GuardedTruth(
        [&] { return SetOf(caps).HasProperty(NotNull(property, "property"), ConditionsOf(conditions)); });
}

// Unlike tl_caps_set_has, a missing value is a failure with a message naming the property, so 1 is
// answered only after GetPropertyAsInteger succeeded.
int tl_caps_set_integer(const tl_caps_set* caps, const char* property, int32_t* value, const tl_conditions* conditions)
{
    return GuardedTruth([&] {
        if (!SetOf(caps).GetPropertyAsInteger(NotNull(property, "property"), NotNull(value, "value"),
                                              ConditionsOf(conditions))) {
            Fail(std::string(kNoValue) + property);
        }
        return true;
    });
}

int tl_caps_set_string(const tl_caps_set* caps, const char* property, char* buffer, size_t capacity, size_t* length,
                       const tl_conditions* conditions)
{
    return GuardedTruth([&] {
        const TarnHWCaps& set = SetOf(caps);
        // property is checked once here, before the reader lambda runs up to nine times.
        NotNull(property, "property");
        return ReadText(
            [&](char* text, std::size_t size) {
                return set.GetPropertyAsString(property, size, text, ConditionsOf(conditions));
            },
            buffer, capacity, length, kNoValue + std::string(property));
    });
}

// The count is taken under the given conditions, as are the names that
// tl_caps_set_property_name_at reads by index. count is written only when the set is found.
int tl_caps_set_property_count(const tl_caps_set* caps, const tl_conditions* conditions, size_t* count)
{
    return GuardedTruth([&] {
        *NotNull(count, "count") = SetOf(caps).GetNumProperties(ConditionsOf(conditions));
        return true;
    });
}

// A name that cannot be read at any buffer size is reported as index out of range. For example,
// index 7 gives "index out of range: 7".
int tl_caps_set_property_name_at(const tl_caps_set* caps, size_t index, char* buffer, size_t capacity, size_t* length,
                                 const tl_conditions* conditions)
{
    return GuardedTruth([&] {
        const TarnHWCaps& set = SetOf(caps);
        return ReadText(
            [&](char* text, std::size_t size) {
                return set.GetNthPropertyName(index, size, text, ConditionsOf(conditions));
            },
            buffer, capacity, length, kIndexOutOfRange + std::to_string(index));
    });
}

} // extern "C"
