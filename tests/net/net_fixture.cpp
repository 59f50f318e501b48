/*
 * Helpers shared by the network tests. Exchange sends one packet through any conduit's Transmit
 * and gathers the outcome into an Answer, while ConnectionCountBecomes polls the server until it
 * reports the wanted count.
 */
#include "net_fixture.h"

#include <thread>

namespace NetTests {

Answer Exchange(TarnLink::TarnConduit& conduit, const Bytes& packet, std::uint32_t timeoutMillisec)
{
    TarnLink::TarnCommandByteCode request;
    request.CopyByteCodePacketBuffer(packet.data(), packet.size());
    TarnLink::TarnCommandByteCode response;
    Answer answer;
    answer.transmitted = conduit.Transmit("", request, &response, timeoutMillisec);
    unsigned char* buffer = nullptr;
    std::size_t length = 0;
    // If the response holds no buffer, packet stays empty. The status is extracted either way, so
    // a Transmit that returned false still reports what the conduit wrote into the response, such
    // as kTLTimeOut.
    if (response.GetPacketByteCodeBuffer(&buffer) && response.GetPacketByteCodeBufferLength(&length)) {
        answer.packet.assign(buffer, buffer + length);
    }
    answer.status = response.ExtractStatus();
    return answer;
}

bool ConnectionCountBecomes(const TarnLink::Net::DeviceServer& server, std::size_t count)
{
    const auto giveUp = std::chrono::steady_clock::now() + kBound;
    // Polls every 5 ms for at most kBound (3000 ms), then checks once more, so a count reached at
    // the last moment still passes.
    while (server.GetConnectionCount() != count && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(Milliseconds{5});
    }
    return server.GetConnectionCount() == count;
}

} // namespace NetTests
