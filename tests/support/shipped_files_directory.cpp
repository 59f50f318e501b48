/*
 * Builds a fresh scratch directory under the system temporary path, copies in every file from the
 * source tree's resources/tcd and resources/hwc folders, and registers it as the command factory's
 * additional initialization path; the destructor deletes it again.
 */
#include "support/shipped_files_directory.h"

#include "tarnlink/TarnCommandFactory.h"

namespace fs = std::filesystem;

namespace TarnLinkTesting {

ShippedFilesDirectory::ShippedFilesDirectory(const std::string& name) : directory_(fs::temp_directory_path() / name)
{
    // Clearing first matters because copy_file with default options refuses to overwrite a file
    // left over from an earlier run.
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    for (const char* folder : {"/resources/tcd", "/resources/hwc"}) {
        for (const auto& entry : fs::directory_iterator(TARNLINK_SOURCE_DIR + std::string(folder))) {
            fs::copy_file(entry.path(), directory_ / entry.path().filename());
        }
    }
    installed_ = TarnLink::TarnCommandFactory::SetInitializationAdditionalPath(directory_.generic_string().c_str());
}

ShippedFilesDirectory::~ShippedFilesDirectory()
{
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

} // namespace TarnLinkTesting
