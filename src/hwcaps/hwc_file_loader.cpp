/*
 * Loads capability files into the registry from two sources: files embedded in the library, opened
 * by index until none is left, and the .hwc files of a directory. Each file is parsed into a fresh
 * HWCapsData and registered under its hardware type. The first file that fails to parse or to
 * register stops the load with false.
 */
#include "hwcaps/hwc_file_loader.h"

#include <istream>
#include <memory>
#include <sstream>

#include "diagnostics/diagnostics.h"
#include "text/embedded_files.h"
#include "text/file_names.h"
#include "hwcaps/hwc_parser.h"
#include "hwcaps/hwcaps_registry.h"
#include "platform/platform.h"

namespace TarnLinkPrivate {

namespace {

constexpr char kDuplicateHardwareTypeId[] = "\n\nERROR - Duplicate HardwareTypeID in file : ";
constexpr char kHardwareTypeIdLabel[] = " HardwareTypeID : ";
constexpr char kHWCSuffix[] = ".hwc";

} // namespace

bool LoadHWCFile(std::istream& input, const std::string& fileName)
{
    auto data = std::make_unique<HWCapsData>();
    if (!ParseHWCStream(*data, input, fileName)) {
        return false;
    }
    if (!RegisterHWCapsData(data)) {
        // data is read again after a refused registration, to name the clashing hardware type.
        ErrorMessage(kDuplicateHardwareTypeId, fileName, kHardwareTypeIdLabel, data->HardwareType());
        return false;
    }
    return true;
}

bool LoadEmbeddedHWCFiles(bool& foundAny)
{
    // foundAny tells the caller whether any embedded file existed, apart from whether they all
    // loaded; no file at index 0 returns true with foundAny false.
    foundAny = false;
    std::string name;
    for (int index = 0;; ++index) {
        const std::unique_ptr<std::istream> file =
            OpenEmbeddedFile(index, static_cast<int>(EmbeddedFileKind::kHwc), name);
        if (!file) {
            return true;
        }
        foundAny = true;
        if (!LoadHWCFile(*file, name)) {
            return false;
        }
    }
}

bool LoadHWCDirectory(const char* path)
{
    if (path == nullptr) {
        return false;
    }
    const std::string directory = DirectoryWithSeparator(path);
    for (const Platform::DirectoryEntry& entry : Platform::ListDirectory(directory)) {
        // Only non-directory entries ending in .hwc are read, in the order ListDirectory gives
        // them.
        if (entry.isDirectory || !HasSuffix(entry.name, kHWCSuffix)) {
            continue;
        }
        const std::string fileName = directory + entry.name;
        std::unique_ptr<std::istream> file = Platform::OpenTextFileForReading(fileName);
        // A file that cannot be opened reads as an empty one.
        std::istringstream unreadable;
        if (!LoadHWCFile(file ? *file : unreadable, fileName)) {
            return false;
        }
    }
    return true;
}

} // namespace TarnLinkPrivate
