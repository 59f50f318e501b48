#ifndef TARNLINK_HWCAPS_CAPABILITY_KEYS_H
#define TARNLINK_HWCAPS_CAPABILITY_KEYS_H

// The property key of each capability question as a constant named after the
// question (kKeyOfGetConduitBaseID, ...), made from the one table of
// questions, for the code that reads a property by its key.

namespace TarnLinkPrivate {

#define TARNLINK_HWCAPS_FUNCTION(name, key, kind) inline constexpr char kKeyOf##name[] = key;
#include "tarnlink/TarnHWCapsTable.h"
#undef TARNLINK_HWCAPS_FUNCTION

} // namespace TarnLinkPrivate

#endif
