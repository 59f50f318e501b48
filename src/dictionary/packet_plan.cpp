/*
 * Turns a command definition whose layout succeeded into a packet plan. Each integer parameter
 * before any BYTES parameter becomes a planned offset, width and type. Definitions without
 * variable-length data also get a fixed send packet and a fixed request packet, each with a header
 * already written. A failed layout yields an empty plan. The integers are added before the fixed
 * packets are planned because ValuesEnd reads them from the plan.
 */
#include "dictionary/packet_plan.h"

#include "dictionary/command_format.h"
#include "diagnostics/tarn_assert.h"
#include "dictionary/packet_layout.h"

namespace TarnLinkPrivate {

namespace {

// A definition with a BYTES parameter counts as laid out when sizes can be computed for an empty
// byte stream; any other definition needs a positive send size.
bool LayoutSucceeded(const TarnDataCommandFormat& definition)
{
    return definition.HasVariableLengthData() ? SizesWithEmptyByteStream(definition) != nullptr
                                              : definition.Sizes().sendSize > 0;
}

// Gives the end of the last integer the packet carries: an integer at offset 8 with width 4 gives
// 12. When no integer is carried, the values end where the header does.
std::uint16_t ValuesEnd(const PacketPlan& plan, bool isSend, std::int32_t headerLength)
{
    const std::size_t carried = plan.CarriedBy(isSend);
    if (carried == 0) {
        return static_cast<std::uint16_t>(headerLength);
    }
    const PlannedInteger& last = plan.Integers()[carried - 1];
    return static_cast<std::uint16_t>(last.offset + last.width);
}

bool PlanFixedPacket(const TarnDataCommandFormat& definition, const PacketPlan& plan, bool isSend, FixedPacket& packet)
{
    const PacketSizes& sizes = definition.Sizes();
    const std::int32_t total = isSend ? sizes.sendSize : sizes.requestSize;
    const std::int32_t payload = isSend ? sizes.sendPayloadSize : sizes.requestPayloadSize;
    // A total outside 1..kMaxPacketTotalSize, or a header that cannot be written, leaves the
    // packet unplanned; the range check is what lets total be narrowed to 16 bits below.
    if (total < 1 || total > kMaxPacketTotalSize ||
        !definition.WritePacketHeader(isSend, payload, packet.header.data())) {
        return false;
    }
    packet.headerLength = static_cast<std::uint16_t>(definition.HeaderLength());
    packet.valuesEnd = ValuesEnd(plan, isSend, definition.HeaderLength());
    packet.total = static_cast<std::uint16_t>(total);
    return true;
}

} // namespace

PacketPlan PlanPackets(const TarnDataCommandFormat& definition)
{
    PacketPlan plan;
    if (!LayoutSucceeded(definition)) {
        return plan;
    }
    for (const ParameterDefinition& parameter : definition.Parameters()) {
        if (parameter.type == ParamType::kBytes) {
            break; // only the last parameter may be BYTES
        }
        // A layout that succeeded keeps every packet within kMaxPacketTotalSize,
        // so an offset and a width fit the plan's narrow fields.
        TARN_ASSERT(parameter.packetOffset >= 0 && parameter.packetOffset + parameter.size <= kMaxPacketTotalSize);
        plan.AddInteger(PlannedInteger{static_cast<std::uint16_t>(parameter.packetOffset),
                                       static_cast<std::uint8_t>(parameter.size), parameter.type},
                        parameter.requiredForRequestData);
    }
    FixedPacket send;
    FixedPacket request;
    // SetFixed runs only when both packets plan; otherwise the plan keeps just its integers, and
    // variable-length definitions never get fixed packets.
    if (!definition.HasVariableLengthData() && PlanFixedPacket(definition, plan, true, send) &&
        PlanFixedPacket(definition, plan, false, request)) {
        plan.SetFixed(send, request);
    }
    return plan;
}

} // namespace TarnLinkPrivate
