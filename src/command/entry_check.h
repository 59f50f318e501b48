#ifndef TARNLINK_COMMAND_ENTRY_CHECK_H
#define TARNLINK_COMMAND_ENTRY_CHECK_H

// The checks that open both compilation and decompilation.

#include "dictionary/command_format.h"
#include "diagnostics/diagnostics.h"
#include "dictionary/command_registry.h"
#include "lifecycle/library_state.h"

namespace TarnLinkPrivate {

struct EntryTexts {
    const char* notInitialized;
    const char* metaCommand;
};

// Refuses, with the given unconditional texts, a library that is not
// initialized and a Meta command, given the command's definition (null for
// an unknown name). A refusal sets *status (when given) to kTLFail: the
// caller has already set it to kTLSuccess, and a host that reads only the
// status must not take a refusal for success. Inline: it opens every
// compilation and decompilation.
inline bool PassesEntryChecks(const CommandFormat* definition, const char* commandName, const EntryTexts& texts,
                              TarnLink::CommandStatus_t* status)
{
    const char* refusal = nullptr;
    if (!IsLibraryInitialized()) {
        refusal = texts.notInitialized;
    } else if (IsMetaCommandFormat(definition, commandName)) {
        refusal = texts.metaCommand;
    } else {
        return true;
    }
    ErrorMessage(refusal);
    if (status != nullptr) {
        *status = TarnLink::kTLFail;
    }
    return false;
}

} // namespace TarnLinkPrivate

#endif
