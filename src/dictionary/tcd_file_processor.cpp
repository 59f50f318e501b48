// The walks over definition files: the embedded ones, and the .tcd files of
// one directory.

#include "dictionary/tcd_file_processor.h"

#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "diagnostics/diagnostics.h"
#include "dictionary/tcd_parser.h"
#include "platform/platform.h"
#include "text/embedded_files.h"
#include "text/file_names.h"

namespace TarnLinkPrivate {

namespace {

constexpr char kParseTask[] = "Parsing Tarn Command Definition Files";
constexpr char kProcessingDirectory[] = "\nProcessing directory: ";
constexpr char kTask[] = " Task: ";
constexpr char kLineEnd[] = "\n";
constexpr char kDefinitionSuffix[] = ".tcd";

} // namespace

const char* ParseFileProcessor::GetTaskDescription() const { return kParseTask; }

bool ParseFileProcessor::ProcessFile(std::istream& file, const char* fileName) { return ParseTCDFile(file, fileName); }

// Walks embedded definition files by index until OpenEmbeddedFile gives none. foundAny tells the
// caller whether at least one existed, and a processor failure stops the walk with false.
bool ProcessEmbeddedTCDFiles(TCDFileProcessor& processor, bool& foundAny)
{
    foundAny = false;
    std::string name;
    // The first index with no file ends the walk, so no index past a gap is ever opened.
    for (int index = 0;; ++index) {
        std::unique_ptr<std::istream> file = OpenEmbeddedFile(index, static_cast<int>(EmbeddedFileKind::kTcd), name);
        if (!file) {
            return true;
        }
        foundAny = true;
        if (!processor.ProcessFile(*file, name.c_str())) {
            return false;
        }
    }
}

bool ProcessDirectory(const char* path, TCDFileProcessor& processor)
{
    if (path == nullptr) {
        return false;
    }
    // The directory gets a trailing separator so that each entry name can simply be appended to
    // form its path.
    const std::string directory = DirectoryWithSeparator(path);
    VerboseMessage(kProcessingDirectory, path, kTask, processor.GetTaskDescription(), kLineEnd);
    for (const Platform::DirectoryEntry& entry : Platform::ListDirectory(directory)) {
        // Only plain files whose names end in .tcd are handed over; subdirectories are skipped,
        // not descended into.
        if (entry.isDirectory || !HasSuffix(entry.name, kDefinitionSuffix)) {
            continue;
        }
        const std::string filePath = directory + entry.name;
        std::unique_ptr<std::istream> file = Platform::OpenTextFileForReading(filePath);
        if (!file) {
            // An unreadable file is still handed over, as one that reads nothing.
            file = std::make_unique<std::istringstream>();
        }
        // The processor receives the full path as the file name. A false from it ends the walk,
        // and the remaining entries of the directory are not processed.
        if (!processor.ProcessFile(*file, filePath.c_str())) {
            return false;
        }
    }
    return true;
}

} // namespace TarnLinkPrivate
