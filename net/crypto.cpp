/*
 * Compares two byte strings in time set by their length alone, not by where they first differ.
 */
#include "crypto.h"

namespace TarnLinkNet {

bool ConstantTimeEqual(const Bytes& left, const Bytes& right)
{
    if (left.size() != right.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        // OR-ing each XOR collects every differing bit without branching on the data.
        difference = static_cast<unsigned char>(difference | (left[i] ^ right[i]));
    }
    return difference == 0;
}

} // namespace TarnLinkNet
