/*
 * Tests the network cryptography helpers. HmacSha256 is checked against fixed known digests,
 * RandomBytes must give the requested length and differ between calls, and ConstantTimeEqual must
 * tell apart values that differ in content or length. FromHex turns expected digests into bytes so
 * they can be compared with the function's output.
 */
#include <gtest/gtest.h>

#include <string>

#include "crypto.h"

namespace NetTests {
namespace {

using TarnLinkNet::Bytes;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Reads two hex digits per byte, so "00ff10" gives 0x00, 0xFF, 0x10. A trailing odd digit is
// dropped because a pair needs i + 1 < size, and a non-hex pair makes std::stoul throw.
Bytes FromHex(const std::string& hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

struct HmacCase {
    const char* label;
    Bytes key;
    Bytes message;
    const char* digest;
};

void PrintTo(const HmacCase& testCase, std::ostream* out) { *out << testCase.label; }

class HmacTest : public ::testing::TestWithParam<HmacCase> {};

// The published test vectors of HMAC-SHA256, so that each system's backend
// is checked against the same answers and not only against itself.
TEST_P(HmacTest, MatchesThePublishedDigest)
{
    EXPECT_EQ(TarnLinkNet::HmacSha256(GetParam().key, GetParam().message), FromHex(GetParam().digest));
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, HmacTest,
    ::testing::Values(HmacCase{"ShortKey", BytesOf("Jefe"), BytesOf("what do ya want for nothing?"),
                               "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
                      HmacCase{"TwentyBytesOf0B", Bytes(20, 0x0B), BytesOf("Hi There"),
                               "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
                      HmacCase{"KeyLongerThanABlock", Bytes(131, 0xAA),
                               BytesOf("Test Using Larger Than Block-Size Key - Hash Key First"),
                               "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"}),
    [](const ::testing::TestParamInfo<HmacCase>& param) { return std::string(param.param.label); });

TEST(Crypto, NoncesDifferAndComparisonsSeeEveryByte)
{
    const Bytes first = TarnLinkNet::RandomBytes(16);
    EXPECT_EQ(first.size(), 16u);
    // Two independent 16-byte draws matching is vanishingly unlikely, so equal output would point
    // to a fixed or reused source.
    EXPECT_NE(first, TarnLinkNet::RandomBytes(16));
    EXPECT_TRUE(TarnLinkNet::ConstantTimeEqual(FromHex("00ff10"), FromHex("00ff10")));
    EXPECT_FALSE(TarnLinkNet::ConstantTimeEqual(FromHex("00ff10"), FromHex("00ff11")));
    // Values of different lengths compare unequal even when one is a prefix of the other.
    EXPECT_FALSE(TarnLinkNet::ConstantTimeEqual(FromHex("00ff10"), FromHex("00ff")));
    EXPECT_TRUE(TarnLinkNet::ConstantTimeEqual(Bytes(), Bytes()));
}

} // namespace
} // namespace NetTests
