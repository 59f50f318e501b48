#include <windows.h>

#include <bcrypt.h>
#include <stdexcept>

#include "crypto.h"

namespace TarnLinkNet {
namespace {

constexpr char kHmacFailed[] = "HMAC-SHA256 failed";
constexpr char kRandomFailed[] = "the system's random source failed";
constexpr ULONG kSha256Length = 32;

bool Succeeded(NTSTATUS status) { return status >= 0; }

// Closes the algorithm provider and the hash however the computation ends.
struct HmacHandles {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    ~HmacHandles()
    {
        if (hash != nullptr) {
            BCryptDestroyHash(hash);
        }
        if (algorithm != nullptr) {
            BCryptCloseAlgorithmProvider(algorithm, 0);
        }
    }
};

} // namespace

Bytes HmacSha256(const Bytes& key, const Bytes& message)
{
    HmacHandles handles;
    Bytes digest(kSha256Length);
    // BCrypt reads through non-const pointers without writing.
    auto* keyBytes = const_cast<unsigned char*>(key.data());
    auto* messageBytes = const_cast<unsigned char*>(message.data());
    const bool done = Succeeded(BCryptOpenAlgorithmProvider(&handles.algorithm, BCRYPT_SHA256_ALGORITHM, nullptr,
                                                            BCRYPT_ALG_HANDLE_HMAC_FLAG)) &&
                      Succeeded(BCryptCreateHash(handles.algorithm, &handles.hash, nullptr, 0, keyBytes,
                                                 static_cast<ULONG>(key.size()), 0)) &&
                      Succeeded(BCryptHashData(handles.hash, messageBytes, static_cast<ULONG>(message.size()), 0)) &&
                      Succeeded(BCryptFinishHash(handles.hash, digest.data(), kSha256Length, 0));
    if (!done) {
        throw std::runtime_error(kHmacFailed);
    }
    return digest;
}

Bytes RandomBytes(std::size_t count)
{
    Bytes bytes(count);
    if (!Succeeded(
            BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        throw std::runtime_error(kRandomFailed);
    }
    return bytes;
}

} // namespace TarnLinkNet
