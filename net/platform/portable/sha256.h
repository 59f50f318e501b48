#ifndef TARNLINK_NET_PLATFORM_PORTABLE_SHA256_H
#define TARNLINK_NET_PLATFORM_PORTABLE_SHA256_H

// SHA-256 in plain C++, for the systems whose build has no OpenSSL: the
// hello's HMAC needs nothing more.

#include <array>
#include <cstddef>
#include <cstdint>

namespace TarnLinkNet {

class Sha256 {
public:
    static constexpr std::size_t kDigestLength = 32;
    static constexpr std::size_t kBlockLength = 64;
    using Digest = std::array<unsigned char, kDigestLength>;

    Sha256();
    void Update(const unsigned char* data, std::size_t length);
    Digest Finish();

private:
    void Compress(const unsigned char* block);

    std::array<std::uint32_t, 8> state_;
    std::array<unsigned char, kBlockLength> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t totalLength_ = 0;
};

} // namespace TarnLinkNet

#endif
