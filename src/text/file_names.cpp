/*
 * Prepares directory paths to have file names joined on, and tests file names for a given ending.
 */
#include "text/file_names.h"

namespace TarnLinkPrivate {

namespace {

constexpr char kSeparator = '/';

} // namespace

std::string DirectoryWithSeparator(const std::string& path)
{
    std::string directory = path;
    // An empty path stays empty, and a path that already ends in '/' gets no second one.
    if (!directory.empty() && directory.back() != kSeparator) {
        directory += kSeparator;
    }
    return directory;
}

bool HasSuffix(const std::string& name, const char* suffix)
{
    if (suffix == nullptr) {
        return false;
    }
    const std::string ending = suffix;
    return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

} // namespace TarnLinkPrivate
