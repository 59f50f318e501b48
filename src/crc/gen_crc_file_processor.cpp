/*
 * Stamps a checksum trailer onto a definition file in three steps: it appends "\n#", reopens the
 * file to checksum all of it (the new opening included), and appends "$ ", the decimal CRC and " $
 * ". The checker later checksums exactly the bytes before that "$".
 */
#include "crc/crc_file_processors.h"

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "diagnostics/diagnostics.h"
#include "platform/platform.h"

namespace TarnLinkPrivate {

namespace {

constexpr char kTaskDescription[] = "Generating CRCs for Tarn Command Definition Files";
constexpr char kGenerating[] = "\nGenerating CRC on Tarn Command Definition File : ";
// The checksum covers the file up to and including this opening of the trailer.
constexpr char kTrailerOpening[] = "\n#";
constexpr char kTrailerValuePrefix[] = "$ ";
constexpr char kTrailerValueSuffix[] = " $ ";

void ChecksumWholeText(std::istream& text, CRCCalculator& crc)
{
    char block[kCRCBlockSize];
    crc.Begin();
    // The loop also checksums the final partial block, whose read fails while gcount stays
    // nonzero.
    while (text.read(block, sizeof block) || text.gcount() > 0) {
        crc.Update(reinterpret_cast<const unsigned char*>(block), static_cast<std::size_t>(text.gcount()));
    }
    crc.End();
}

} // namespace

const char* GenCRCFileProcessor::GetTaskDescription() const { return kTaskDescription; }

bool GenCRCFileProcessor::ProcessFile(std::istream&, const char* fileName)
{
    if (fileName == nullptr) {
        return false;
    }
    VerboseMessage(kGenerating, fileName, "\n");
    const std::string path = fileName;
    // The opening goes in before checksumming so that the value covers it; a file that cannot be
    // opened for update is left untouched.
    if (!Platform::CanOpenExistingFileForUpdate(path) || !Platform::AppendToExistingFile(path, kTrailerOpening)) {
        return false;
    }
    const std::unique_ptr<std::istream> text = Platform::OpenTextFileForReading(path);
    if (!text) {
        return false;
    }
    ChecksumWholeText(*text, crc_);
    return Platform::AppendToExistingFile(path,
                                          kTrailerValuePrefix + std::to_string(crc_.GetValue()) + kTrailerValueSuffix);
}

} // namespace TarnLinkPrivate
