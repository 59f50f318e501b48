// The addressing part of a definition: read from a statement, written back in
// definition-file syntax, and checked.

#include <ostream>
#include <string_view>

#include "dictionary/command_format.h"
#include "diagnostics/diagnostics.h"
#include "dictionary/tcd_words.h"
#include "wire/wire_format.h"

namespace TarnLinkPrivate {

namespace {

// Shared by the readers and the writers below, so the keywords written are the ones read.
constexpr char kMajorKeyword[] = "CommandTypeMajor";
constexpr char kMinorKeyword[] = "CommandTypeMinor";
constexpr char kFunctionKeyword[] = "Function";
constexpr char kOpcodeKeyword[] = "DiagOpcode";
constexpr char kStartKeyword[] = "Start";
constexpr char kRepeatKeyword[] = "Repeat";
constexpr char kStopKeyword[] = "Stop";

constexpr char kMissingMajorKeyword[] = "\nError - did not find 'CommandTypeMajor' keyword";
constexpr char kMissingMinorKeyword[] = "\nError - did not find 'CommandTypeMinor' keyword";
constexpr char kMissingFunctionKeyword[] = "\nError - did not find 'Function' keyword";
constexpr char kMissingOpcodeKeyword[] = "\nError - did not find 'DiagOpcode' keyword";
constexpr char kMajorFailed[] = "\n\nERROR Parsing Command Type Major for Tarn Command Definition - Command Name: ";
constexpr char kMinorFailed[] = "\n\nERROR Parsing Command Type Minor for Tarn Command Definition - Command Name: ";
constexpr char kFunctionFailed[] = "\n\nERROR Parsing Command Function for Tarn Command Definition - Command Name: ";

constexpr char kMajorInvalid[] = "CommandTypeMajor is INVALID";
constexpr char kMinorOutOfRange[] = "CommandTypeMinor is out of range [0,63] ";
constexpr char kFunctionOutOfRange[] = "Function is out of range [0,127] ";
constexpr char kOpcodeOutOfRange[] = "DiagOpcode is out of range [0,255] ";
constexpr char kStartEmpty[] = "StartCommand name is empty";
constexpr char kStartInvalid[] = "StartCommand name is invalid";
constexpr char kRepeatEmpty[] = "RepeatCommand name is empty";
constexpr char kRepeatInvalid[] = "RepeatCommand name is invalid";
constexpr char kStopEmpty[] = "StopCommand name is empty";
constexpr char kStopInvalid[] = "StopCommand name is invalid";

// Narrowed to match the 16-bit fields they are compared with.
constexpr auto kMaxMinor = static_cast<std::uint16_t>(kLargestMinor);
constexpr auto kMaxFunction = static_cast<std::uint16_t>(kLargestFunction);
constexpr auto kMaxOpcode = static_cast<std::uint16_t>(kLargestDiagOpcode);

// True when the text names the range [0,largest]: each range message is
// written out whole, and held here to the wire's limit it reports.
constexpr bool NamesRangeUpTo(std::string_view text, std::uint32_t largest)
{
    // For "CommandTypeMinor is out of range [0,63] " the digits after "[0," read as 63, and the
    // next character is ']', so this is true exactly when largest is 63.
    constexpr std::string_view kOpen = "[0,";
    std::size_t at = text.find(kOpen);
    if (at == std::string_view::npos) {
        return false;
    }
    std::uint32_t number = 0;
    for (at += kOpen.size(); at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        number = number * 10 + static_cast<std::uint32_t>(text[at] - '0');
    }
    return at < text.size() && text[at] == ']' && number == largest;
}
// A change to a wire limit that is not made in its message too stops the build here.
static_assert(NamesRangeUpTo(kMinorOutOfRange, kLargestMinor), "the minor's message names its range");
static_assert(NamesRangeUpTo(kFunctionOutOfRange, kLargestFunction), "the function's message names its range");
static_assert(NamesRangeUpTo(kOpcodeOutOfRange, kLargestDiagOpcode), "the opcode's message names its range");

constexpr char kWrittenInvalidMajor[] = "INVALID";

// One word is consumed whether or not it matches; a null message makes a mismatch silent.
bool ReadKeyword(StatementWords& statement, const char* keyword, const char* verboseMessage)
{
    if (ReadWord(statement) == keyword) {
        return true;
    }
    if (verboseMessage != nullptr) {
        VerboseMessage(verboseMessage);
    }
    return false;
}

// A missing number reads as 65535 and a negative one wraps, so both fail the
// range check like any number above the maximum.
std::optional<std::uint16_t> ReadCode(StatementWords& statement, std::uint16_t maximum)
{
    const std::optional<std::int16_t> number = ReadInt16(statement);
    if (!number) {
        return std::nullopt;
    }
    // For example, -1 becomes 65535, which is above every maximum used here (63, 127 and 255).
    const auto code = static_cast<std::uint16_t>(*number);
    if (code > maximum) {
        return std::nullopt;
    }
    return code;
}

// One numeric field of the Tarn block: its keyword, its two messages and the largest value it
// accepts.
struct CodeField {
    const char* keyword;
    const char* missingKeywordMessage;
    const char* failureMessage;
    std::uint16_t maximum;
};

// A keyword and its number; the field keeps its value on failure.
bool ReadCodeField(const CodeField& field, StatementWords& statement, const std::string& name, std::uint16_t& value)
{
    // A missing keyword gives both the keyword's own verbose message and the field's failure
    // error.
    if (ReadKeyword(statement, field.keyword, field.missingKeywordMessage)) {
        if (const std::optional<std::uint16_t> code = ReadCode(statement, field.maximum)) {
            value = *code;
            return true;
        }
    }
    ErrorMessage(field.failureMessage, name);
    return false;
}

std::optional<std::uint32_t> MajorCodeOf(std::string_view word)
{
    // The word must equal one of the major names exactly, letter case included; any other word
    // gives no code.
    for (std::uint32_t code = kMajorVideo; code <= kMajorDiagnostic; ++code) {
        if (word == MajorTypeName(code)) {
            return code;
        }
    }
    return std::nullopt;
}

bool FailBlock(const char* message, const std::string& name)
{
    ErrorMessage(message, name);
    return false;
}

// ASCII letters, digits and underscore only.
bool IsValidCommandNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// At most one error per name: emptiness, or else the first character outside the allowed set.
void ValidateSequenceName(const std::string& name, const char* emptyText, const char* invalidText,
                          std::vector<std::string>& errors)
{
    if (name.empty()) {
        errors.emplace_back(emptyText);
        return;
    }
    for (char c : name) {
        if (!IsValidCommandNameCharacter(c)) {
            errors.emplace_back(invalidText);
            return;
        }
    }
}

// Silent on a missing keyword; name is assigned even when the word read is empty.
bool ReadSequenceName(StatementWords& statement, const char* keyword, std::string& name)
{
    if (!ReadKeyword(statement, keyword, nullptr)) {
        return false;
    }
    name = ReadWord(statement);
    return !name.empty();
}

} // namespace

// ---- Tarn ----

bool TarnCommandFormat::ReadCommandTypeBlock(StatementWords& statement)
{
    // A missing keyword and an unknown major name give the same failure message, and major_ is
    // left unchanged in both cases.
    if (!ReadKeyword(statement, kMajorKeyword, kMissingMajorKeyword)) {
        return FailBlock(kMajorFailed, Name());
    }
    const std::optional<std::uint32_t> major = MajorCodeOf(ReadWord(statement));
    if (!major) {
        return FailBlock(kMajorFailed, Name());
    }
    // Set before the remaining fields are read, so a later failure still leaves the new major in
    // place.
    major_ = *major;

    // The function is read only after the minor succeeds.
    return ReadCodeField({kMinorKeyword, kMissingMinorKeyword, kMinorFailed, kMaxMinor}, statement, Name(), minor_) &&
           ReadCodeField({kFunctionKeyword, kMissingFunctionKeyword, kFunctionFailed, kMaxFunction}, statement, Name(),
                         function_);
}

void TarnCommandFormat::WriteCommandTypeBlock(std::ostream& out) const
{
    out << "\nTarn"
        << "\n"
        << "\n"
        << kMajorKeyword;
    // An out-of-range major is written as INVALID, a word MajorCodeOf does not accept when the
    // block is read again.
    out << "\t" << (major_ <= kMajorDiagnostic ? MajorTypeName(major_) : kWrittenInvalidMajor);
    out << "\n" << kMinorKeyword << "\t" << minor_;
    out << "\n" << kFunctionKeyword << "\t\t\t" << function_ << "\n";
}

// All three fields are checked, so each problem adds its own message; the return is true only when
// none was appended.
bool TarnCommandFormat::Validate(std::vector<std::string>& errors) const
{
    const std::size_t before = errors.size();
    if (major_ > kMajorDiagnostic) {
        errors.emplace_back(kMajorInvalid);
    }
    if (minor_ > kMaxMinor) {
        errors.emplace_back(kMinorOutOfRange);
    }
    if (function_ > kMaxFunction) {
        errors.emplace_back(kFunctionOutOfRange);
    }
    return errors.size() == before;
}

// ---- Diag ----

bool DiagCommandFormat::ReadCommandTypeBlock(StatementWords& statement)
{
    // Unlike the Tarn block, a bad opcode number is refused without an error message, and opcode_
    // keeps its earlier value.
    if (!ReadKeyword(statement, kOpcodeKeyword, kMissingOpcodeKeyword)) {
        return false;
    }
    const std::optional<std::uint16_t> opcode = ReadCode(statement, kMaxOpcode);
    if (!opcode) {
        return false;
    }
    opcode_ = *opcode;
    return true;
}

void DiagCommandFormat::WriteCommandTypeBlock(std::ostream& out) const
{
    out << "\nDiag"
        << "\n"
        << "\n"
        << kOpcodeKeyword << "\t" << opcode_ << "\n";
}

// Returns false exactly when an opcode message is appended.
bool DiagCommandFormat::Validate(std::vector<std::string>& errors) const
{
    if (opcode_ > kMaxOpcode) {
        errors.emplace_back(kOpcodeOutOfRange);
        return false;
    }
    return true;
}

// ---- Meta ----

bool MetaCommandFormat::ReadCommandTypeBlock(StatementWords& statement)
{
    // Start, Repeat and Stop must come in that order, and reading stops at the first that fails.
    return ReadSequenceName(statement, kStartKeyword, start_) && ReadSequenceName(statement, kRepeatKeyword, repeat_) &&
           ReadSequenceName(statement, kStopKeyword, stop_);
}

void MetaCommandFormat::WriteCommandTypeBlock(std::ostream& out) const
{
    out << "\nMeta"
        << "\n";
    out << "\n" << kStartKeyword << "\t" << start_;
    out << "\n" << kRepeatKeyword << "\t" << repeat_;
    out << "\n" << kStopKeyword << "\t" << stop_ << "\n";
}

// Each name can add one message, so all three are reported together rather than only the first.
bool MetaCommandFormat::Validate(std::vector<std::string>& errors) const
{
    const std::size_t before = errors.size();
    ValidateSequenceName(start_, kStartEmpty, kStartInvalid, errors);
    ValidateSequenceName(repeat_, kRepeatEmpty, kRepeatInvalid, errors);
    ValidateSequenceName(stop_, kStopEmpty, kStopInvalid, errors);
    return errors.size() == before;
}

} // namespace TarnLinkPrivate
