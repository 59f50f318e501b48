#ifndef TARNLINK_TESTS_SUPPORT_SHIPPED_FILES_DIRECTORY_H
#define TARNLINK_TESTS_SUPPORT_SHIPPED_FILES_DIRECTORY_H

// A library built without embedded files reads the definition and capability
// files from one directory: this makes a scratch copy of the shipped files and
// names it as the additional path, so that Initialize finds what an embedding
// library carries. It removes the copy when it goes.

#include <filesystem>
#include <string>

namespace TarnLinkTesting {

class ShippedFilesDirectory {
public:
    // name: the scratch folder's name under the system's temporary directory.
    explicit ShippedFilesDirectory(const std::string& name);
    ~ShippedFilesDirectory();
    ShippedFilesDirectory(const ShippedFilesDirectory&) = delete;
    ShippedFilesDirectory& operator=(const ShippedFilesDirectory&) = delete;

    // False when the additional path was refused.
    bool Installed() const { return installed_; }
    const std::filesystem::path& Path() const { return directory_; }

private:
    std::filesystem::path directory_;
    bool installed_ = false;
};

} // namespace TarnLinkTesting

#endif
