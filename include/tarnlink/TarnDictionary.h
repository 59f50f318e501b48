#ifndef TARNLINK_TARNDICTIONARY_H
#define TARNLINK_TARNDICTIONARY_H

/// @file TarnDictionary.h
/// Read-only access to the loaded command dictionary, for tools and hosts that
/// list, document or emulate commands.
///
/// @code
/// TarnLink::CommandInfo info;
/// if (TarnLink::TarnDictionary::GetCommandInfo("AudioHostChanMute", &info)) {
///     for (const TarnLink::ParameterInfo& parameter : info.parameters) {
///         std::printf("%s %s\n", parameter.name.c_str(), parameter.typeName.c_str());
///     }
/// }
/// @endcode
///
/// Thread safety: the functions that read the dictionary may run on any number
/// of threads at once; none may overlap Initialize or Terminate, which load and
/// discard it, nor SetEmbeddedFilesEnabled, which is set before Initialize.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "tarnlink/TarnExport.h"

namespace TarnLink {

/// The kind of a definition.
enum class CommandKind {
    kTarn, ///< A hardware command with the 8-byte header.
    kDiag, ///< A diagnostic command with the 36-byte header; compiled, never executed.
    kMeta  ///< A start, repeat and stop sequence for data beyond one packet; executed only.
};

/// One parameter of a definition, in packet order.
struct ParameterInfo {
    /// The parameter's name.
    std::string name;
    std::string typeName; ///< The type word: INT8 ... UINT64, or BYTES.
    /// True when flagged RD: a request carries it.
    bool requiredForRequestData = false;
};

/// One symbolic constant of a definition.
struct SymbolInfo {
    /// The symbol.
    std::string name;
    /// The number it stands for.
    std::int32_t value = 0;
};

/// Everything a definition says of one command.
struct CommandInfo {
    /// The command's name.
    std::string name;
    /// Tarn, Diag or Meta.
    CommandKind kind = CommandKind::kTarn;
    /// The definition file it was read from.
    std::string sourceFile;
    std::uint32_t major = 0; ///< Tarn: the CommandTypeMajor code (VIDEO 0, AUDIO 1, SYSTEM 2, DIAGNOSTIC 3).
    std::string majorName;   ///< Tarn: VIDEO, AUDIO, SYSTEM or DIAGNOSTIC, as the definition file writes it.
    /// Tarn: the CommandTypeMinor (0–63).
    std::uint32_t minor = 0;
    /// Tarn: the Function (0–127).
    std::uint32_t function = 0;
    /// Diag: the DiagOpcode.
    std::uint32_t opcode = 0;
    /// Meta: the start command.
    std::string startCommand;
    /// Meta: the repeat command that carries the data.
    std::string repeatCommand;
    /// Meta: the stop command.
    std::string stopCommand;
    /// The parameters, in definition order.
    std::vector<ParameterInfo> parameters;
    /// The symbolic constants.
    std::vector<SymbolInfo> symbols;
    /// True when the last parameter is a byte stream.
    bool hasVariableLengthData = false;
    /// The time-out the current hardware's capability set gives the command; 0: the conduit's default.
    std::uint32_t overrideTimeoutMillisec = 0;
};

/// The loaded command definitions, read-only. Every member is static; none throws but std::bad_alloc.
class TARNLINK_API TarnDictionary {
public:
    /// Static members only.
    TarnDictionary() = delete;

    /// Every defined command name, in ascending byte order; empty before Initialize.
    static std::vector<std::string> GetCommandNames();
    /// Fills `*info` with the definition of `name`. False, `*info` untouched, when `info` is null or no command of
    /// that name is defined.
    static bool GetCommandInfo(const char* name, CommandInfo* info);
    /// Writes the definition's full diagnostic dump to `out`; false when no command of that name is defined.
    static bool DumpCommand(const char* name, std::ostream& out);
    /// Writes the C header text of one definition to `out`: its enumerator lines inside an enumeration of their own
    /// (when it has any), then its declarations. False when no command of that name is defined or its text cannot be
    /// written.
    static bool WriteCommandHeaderText(const char* name, std::ostream& out);
    /// Writes the header text of every definition, in name order; false when one cannot be written (the others are
    /// written).
    static bool WriteHeaderText(std::ostream& out);

    /// Lets the next Initialize ignore the library's embedded definition (respectively capability) files, so that
    /// they are read from "./" and the additional path as in a library built without embedded files. Both are enabled
    /// at load.
    static void SetEmbeddedFilesEnabled(bool definitions, bool capabilities);
};

} // namespace TarnLink

#endif
