/*
 * Builds the capability set of the attached hardware by asking it through request-data commands.
 * HardwareTypeID gives the main type, whose set the factory creates, and HardwareSubcompCount with
 * HardwareSubcompInfo list the sub-components. Sets for recognised sub-components, an HD board or
 * a codec module, are created and merged into the main set. A set with a non-zero conduit base id
 * goes into the conduit map, and a set already stored for that id is returned in place of the new
 * one; without an id, or without a hardware type, the set is kept unmapped.
 */
#include <cstring>
#include <ostream>

#include "diagnostics/diagnostics.h"
#include "hwcaps/capability_keys.h"
#include "hwcaps/conduit_caps_map.h"
#include "hwcaps/hardware_detection.h"
#include "runtime/executor.h"
#include "tarnlink/TarnHWCaps.h"

// Finding out which hardware is attached: the hardware names its type, then
// lists its sub-components, whose optional capability sets are merged into
// the type's set.

namespace TarnLinkPrivate {

namespace {

using TarnLink::TarnCommand;
using TarnLink::HWCaps::TarnHWCaps;
using TarnLink::HWCaps::TarnHWCapsFactory;

constexpr char kNoHWCapsFound[] = "\nTarnHWCapsManager::CreateMyHWCaps No HWCaps file found setting to NULL";
constexpr char kAddToMapFailed[] = "TarnHWCapsManager::AddTarnHWCapsToMap - Failed to AddTarnHWCapsToMap";
constexpr char kSubcompCountFailed[] = "CreateMyHWCaps - HardwareSubcompCount command failed";
constexpr char kSubcompCountMissing[] = "CreateMyHWCaps - HardwareSubcompCount command failed to get NumSubcomponents";
constexpr char kSubcompInfoFailed[] = "CreateMyHWCaps - HardwareSubcompInfo command failed";
constexpr char kSubcompTypeIdMissing[] = "CreateMyHWCaps - HardwareSubcompInfo command failed to get TypeID";
constexpr char kTypeIdTooLarge[] = "CreateMyHWCaps - TypeID too large for local buffer";
constexpr char kHDBoardNotFound[] = "CreateMyHWCaps - HWCaps for HD Board not found";

constexpr char kHardwareTypeID[] = "HardwareTypeID";
constexpr char kHardwareSubcompCount[] = "HardwareSubcompCount";
constexpr char kHardwareSubcompInfo[] = "HardwareSubcompInfo";
constexpr char kTypeID[] = "TypeID";
constexpr char kNumSubcomponents[] = "NumSubcomponents";
constexpr char kNthSubcomponent[] = "NthSubcomponent";

constexpr const char* kConduitBaseIDProperty = kKeyOfGetConduitBaseID;
constexpr char kHasSubcompCountProperty[] = "HasHardwareSubcompCount";
constexpr char kNullHardwareType[] = "NULL";
constexpr char kHDBoardName[] = "HD Board";
constexpr char kHDBoardType[] = "HDBoard";
constexpr char kCodecModuleName[] = "Codec Module : ID 0x7";
constexpr char kCodecModuleType[] = "AVCIboard";

// Room for a type ID and its terminating zero.
constexpr std::size_t kTypeIdBufferSize = 128;

// Zero-filled, so a type ID copied in with fewer bytes still ends in a terminator, and a
// sub-component whose ID could not be read is the empty string.
struct TypeIdBuffer {
    char text[kTypeIdBufferSize] = {};
};

// Callers add parameters to the returned command, execute it and read the reply parameters from
// the same object.
TarnCommand RequestDataCommand(const char* name)
{
    TarnCommand command(name);
    command.SetupRequestDataCommand();
    return command;
}

// The value starts as fallback and the success flag of the call is not checked; no conditions are
// passed, so the unconditional value is read.
std::int32_t IntegerPropertyOr(const TarnHWCaps& caps, const char* name, std::int32_t fallback)
{
    std::int32_t value = fallback;
    caps.GetPropertyAsInteger(name, &value, nullptr);
    return value;
}

// The type ID that the main hardware reports; false when it reports none or
// one that does not fit the buffer.
bool ReadMainTypeId(TypeIdBuffer& typeId)
{
    TarnCommand command = RequestDataCommand(kHardwareTypeID);
    std::size_t length = 0;
    // Lengths of zero and of 128 or more are refused: the copy below takes at most 127 bytes,
    // keeping the last byte of the zeroed buffer as the terminator.
    if (!Execute(command) || !command.GetParamByteStreamLength(kTypeID, &length) || length == 0 ||
        length >= kTypeIdBufferSize) {
        return false;
    }
    return command.GetParamByteStream(kTypeID, typeId.text, kTypeIdBufferSize - 1, &length);
}

void ReadSubcomponentTypeId(unsigned char index, TypeIdBuffer& typeId)
{
    // Each failure is reported, and a missing or oversized ID becomes length 0, leaving typeId
    // empty, so the caller still steps on to the next sub-component.
    TarnCommand command = RequestDataCommand(kHardwareSubcompInfo);
    command.SetParamUInt8(kNthSubcomponent, index);
    if (!Execute(command)) {
        ErrorMessage(kSubcompInfoFailed);
    }
    std::size_t length = 0;
    if (!command.GetParamByteStreamLength(kTypeID, &length)) {
        ErrorMessage(kSubcompTypeIdMissing);
        length = 0;
    }
    // Here a 126-byte ID passes (128 is not above 128) and a 127-byte one is refused, one byte
    // stricter than the main type ID check.
    if (length + 2 > kTypeIdBufferSize) {
        ErrorMessage(kTypeIdTooLarge);
        length = 0;
    }
    if (length != 0) {
        command.GetParamByteStream(kTypeID, typeId.text, kTypeIdBufferSize - 1, &length);
    }
}

unsigned char ReadSubcomponentCount()
{
    TarnCommand command = RequestDataCommand(kHardwareSubcompCount);
    if (!Execute(command)) {
        ErrorMessage(kSubcompCountFailed);
    }
    unsigned char count = 0;
    // A missing count is reported and read as 0, so no sub-component is asked for.
    if (!command.GetParamUInt8(kNumSubcomponents, count)) {
        ErrorMessage(kSubcompCountMissing);
        count = 0;
    }
    return count;
}

// False when the option's set could not be merged in.
bool MergeOption(TarnHWCaps& caps, const char* optionType)
{
    // The option's set is held only for the duration of the merge; a type the factory has no set
    // for counts as a failed merge.
    const OwnedHWCaps option(TarnHWCapsFactory::CreateHWCaps(optionType));
    return option != nullptr && caps.MergeHWCaps(option.get());
}

void MergeSubcomponent(TarnHWCaps& caps, const char* typeId)
{
    // The HD board is matched by its display name or its type name and a failed merge is reported;
    // the codec module is matched only by its full name and a failed merge passes silently.
    if (std::strcmp(typeId, kHDBoardName) == 0 || std::strcmp(typeId, kHDBoardType) == 0) {
        if (!MergeOption(caps, kHDBoardType)) {
            ErrorMessage(kHDBoardNotFound);
        }
    }
    if (std::strcmp(typeId, kCodecModuleName) == 0) {
        MergeOption(caps, kCodecModuleType);
    }
}

void MergeSubcomponents(TarnHWCaps& caps)
{
    const unsigned char count = ReadSubcomponentCount();
    // The unsigned char count caps the loop at 255 sub-components; each index gets a fresh zeroed
    // buffer, so a failed read cannot leave the previous ID in place.
    for (unsigned char index = 0; index < count; ++index) {
        TypeIdBuffer typeId;
        ReadSubcomponentTypeId(index, typeId);
        MergeSubcomponent(caps, typeId.text);
    }
}

void MergeSubcomponentsIfListed(TarnHWCaps& caps)
{
    // With the fallback of 1, only a property read as 0 skips the sub-component commands.
    if (IntegerPropertyOr(caps, kHasSubcompCountProperty, 1) != 0) {
        MergeSubcomponents(caps);
    }
}

} // namespace

TarnHWCaps* DetectHardwareCaps()
{
    TypeIdBuffer typeId;
    // A failed type-ID read and a type the factory has no set for both end in the set of type
    // NULL, kept unmapped.
    OwnedHWCaps caps(ReadMainTypeId(typeId) ? TarnHWCapsFactory::CreateHWCaps(typeId.text) : nullptr);
    if (caps == nullptr) {
        ErrorMessage(kNoHWCapsFound);
        return KeepUnmappedCaps(OwnedHWCaps(TarnHWCapsFactory::CreateHWCaps(kNullHardwareType)));
    }
    const std::int32_t baseId = IntegerPropertyOr(*caps, kConduitBaseIDProperty, 0);
    // A base id already in the map returns the stored set, and the newly created one is not used,
    // its sub-components never read.
    if (TarnHWCaps* known = FindConduitCaps(baseId)) {
        return known;
    }
    // Base id 0 means no conduit map entry: the add failure is reported and the set is kept
    // outside the map.
    if (baseId == 0) {
        // Kept only once complete: the set it replaces may still be asked
        // while the sub-components are read.
        ErrorMessage(kAddToMapFailed);
        MergeSubcomponentsIfListed(*caps);
        return KeepUnmappedCaps(std::move(caps));
    }
    // Stored before the sub-components are read, so that questions asked
    // meanwhile about this base id find it.
    TarnHWCaps* detected = StoreConduitCaps(baseId, std::move(caps));
    MergeSubcomponentsIfListed(*detected);
    return detected;
}

} // namespace TarnLinkPrivate
