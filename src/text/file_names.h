#ifndef TARNLINK_TEXT_FILE_NAMES_H
#define TARNLINK_TEXT_FILE_NAMES_H

// The names a directory walk gives its files, shared by the walks over
// definition and capability files.

#include <string>

namespace TarnLinkPrivate {

// The directory with one "/" at its end, ready to have a file name joined on.
std::string DirectoryWithSeparator(const std::string& path);
// True when the name ends in the suffix; false for a null suffix.
bool HasSuffix(const std::string& name, const char* suffix);

} // namespace TarnLinkPrivate

#endif
