#ifndef TARNLINK_DICTIONARY_TCD_FILE_PROCESSOR_H
#define TARNLINK_DICTIONARY_TCD_FILE_PROCESSOR_H

// One task applied to every definition file of a walk: parsing at start-up,
// checksum stamping and checking on request.

#include <iosfwd>

namespace TarnLinkPrivate {

class TCDFileProcessor {
public:
    virtual ~TCDFileProcessor() = default;
    virtual const char* GetTaskDescription() const = 0;
    // False stops the walk.
    virtual bool ProcessFile(std::istream& file, const char* fileName) = 0;
};

class ParseFileProcessor final : public TCDFileProcessor {
public:
    const char* GetTaskDescription() const override;
    bool ProcessFile(std::istream& file, const char* fileName) override;
};

bool ProcessEmbeddedTCDFiles(TCDFileProcessor& processor, bool& foundAny);
bool ProcessDirectory(const char* path, TCDFileProcessor& processor);

} // namespace TarnLinkPrivate

#endif
