#ifndef TARNLINK_TEXT_EMBEDDED_FILES_H
#define TARNLINK_TEXT_EMBEDDED_FILES_H

// The definition and capability files the library carries inside itself,
// read as text streams by the start-up walks of both kinds of file.

#include <iosfwd>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace TarnLinkPrivate {

using Platform::EmbeddedFileKind;

// The index-th embedded item of the kind (kind given as its number, so that
// any value may be asked for), as a text stream with one blank added; null
// when there is none, it is empty or kind is neither 1 nor 2.
std::unique_ptr<std::istream> OpenEmbeddedFile(int index, int kind, std::string& name);

// While a kind is disabled, OpenEmbeddedFile gives none of it, so that its
// files are read from directories. Both kinds are enabled at load.
void SetEmbeddedFilesEnabled(bool definitions, bool capabilities);

} // namespace TarnLinkPrivate

#endif
