// The definition and capability files carried inside the library.

#include "text/embedded_files.h"

#include <istream>

#include "text/embedded_text_stream.h"
#include "platform/platform.h"
#include "platform/process_wide.h"

namespace TarnLinkPrivate {

namespace {

// Both flags start as true, so every kind is served until SetEmbeddedFilesEnabled is called. The
// struct has no destructor, so ProcessWide keeps it as a plain static.
struct EnabledKinds {
    bool definitions = true;
    bool capabilities = true;
};

EnabledKinds& Enabled() { return ProcessWide<EnabledKinds>(); }

// A kind number other than the two known ones counts as disabled, and this is how OpenEmbeddedFile
// turns away unknown kinds.
bool IsKindEnabled(int kind)
{
    if (kind == static_cast<int>(EmbeddedFileKind::kTcd)) {
        return Enabled().definitions;
    }
    if (kind == static_cast<int>(EmbeddedFileKind::kHwc)) {
        return Enabled().capabilities;
    }
    return false;
}

} // namespace

void SetEmbeddedFilesEnabled(bool definitions, bool capabilities)
{
    Enabled().definitions = definitions;
    Enabled().capabilities = capabilities;
}

std::unique_ptr<std::istream> OpenEmbeddedFile(int index, int kind, std::string& name)
{
    if (index < 0 || !IsKindEnabled(kind)) {
        return nullptr;
    }
    // name is filled in by this lookup before the item is loaded, so it can already be set even
    // when null is returned below.
    if (!Platform::EmbeddedItemName(kind, static_cast<std::size_t>(index), name)) {
        return nullptr;
    }
    Platform::EmbeddedBytes bytes;
    // An item that is found but empty also gives null, so no caller gets a stream that would hold
    // only the added blank.
    if (!Platform::LoadEmbeddedItem(kind, name, bytes) || bytes.data == nullptr || bytes.size == 0) {
        return nullptr;
    }
    return std::make_unique<EmbeddedTextStream>(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

} // namespace TarnLinkPrivate
