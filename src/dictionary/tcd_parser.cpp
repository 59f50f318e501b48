/*
 * Parses the text of a definition file into command formats and registers them. ParseTCDFile
 * splits the text into statements and passes each non-comment one to ParseDefinitionStatement.
 * That function builds a format of the named kind and reads its command-type block and its items
 * through ItemReader. It then checks uniqueness, precomputes, registers the format, and only then
 * registers its unique keys. Every helper reports through the diagnostics messages and returns
 * false, so the first bad definition ends the file.
 */
#include "dictionary/tcd_parser.h"

#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "dictionary/command_format.h"
#include "dictionary/command_registry.h"
#include "diagnostics/diagnostics.h"
#include "text/statement_texts.h"
#include "dictionary/tcd_words.h"

namespace TarnLinkPrivate {

namespace {

constexpr char kParsingFile[] = "\nParsing Tarn Command Definition File : ";
constexpr char kFinishedFile[] = "\n\nFinished Parsing Tarn Command Definition File : ";
constexpr char kLineEnd[] = "\n";
constexpr char kFileFailed[] = "\n\nERROR - Failed To Successfully parse Tarn Command Definition file : ";
constexpr char kStatementTooLong[] = "\n\nERROR - Statement too long in Tarn Command Definition file : ";
// Names are looked up as C strings: a NUL byte in one would make it unreachable.
constexpr char kNulByte[] = "\n\nERROR - NUL byte in statement of Tarn Command Definition file : ";

constexpr char kDefinitionPrefix[] = "\n\nERROR - Tarn Command Definition : ";
constexpr char kMissingKind[] = " DEFINITION INVALID - MISSING TYPE KEYWORD [Meta|Tarn|Diag]";
constexpr char kNotUnique[] = " NOT UNIQUE";
constexpr char kPrecomputeFailed[] = " FAILED Precomputation Stage";
constexpr char kAddFailed[] = " FAILED AddToDefinedCommands Stage";

constexpr char kFoundDefinition[] = "\nFound Tarn Command Definition...";
constexpr char kNameLabel[] = "\tName: ";
constexpr char kTypeBlockFailed[] = "\n\nERROR Failed to read CommandType Block - Command Name: ";
constexpr char kItemFailed[] = "\n\nERROR Parsing Command Parameter Data for Tarn Command Definition - Command Name: ";

constexpr char kDuplicateSymbol[] = "\nError - Symbolic Constant duplicate name";
constexpr char kRequestAfterSendOnly[] =
    "\nError - Found a parameter needed for RequestData AFTER a send-only parameter";
constexpr char kMissingDataName[] = "\nError - did not find 'DataName' keyword";
constexpr char kMissingDataType[] = "\nError - did not find 'DataType' keyword";
constexpr char kDuplicateParameter[] = "\n\tERROR - duplicate data names for parameters in command - ";
constexpr char kInvalidTypeBegin[] = "\n\tERROR - invalid data type '";
constexpr char kInvalidTypeEnd[] = "' ";
constexpr char kAfterBytes[] = "\n\tERROR - attempted to add an additional data parameter after a BYTES parameter";

constexpr char kDocumentationKeyword[] = "DOCUMENTATION";
constexpr char kSymbolKeyword[] = "Symbol";
constexpr char kDataNameKeyword[] = "DataName";
constexpr char kDataTypeKeyword[] = "DataType";
constexpr char kRequestDataMark[] = "RD";
constexpr char kCommentMark = '#';

// The word after the command name picks the concrete format. Any other word, or none, gives null,
// which the caller reports as a missing kind keyword.
DefinitionPtr MakeFormat(std::string_view kind)
{
    if (kind == "Meta") {
        return MakeDefinition<MetaCommandFormat>();
    }
    if (kind == "Tarn") {
        return MakeDefinition<TarnCommandFormat>();
    }
    if (kind == "Diag") {
        return MakeDefinition<DiagCommandFormat>();
    }
    return nullptr;
}

// Returns false so that callers can report and fail in a single return statement.
bool Fail(const char* message, std::string_view name)
{
    ErrorMessage(message, name);
    return false;
}

bool FailDefinition(std::string_view name, const char* stage)
{
    ErrorMessage(kDefinitionPrefix, name, stage);
    return false;
}

bool FailVerbose(const char* message)
{
    VerboseMessage(message);
    return false;
}

enum class ItemResult { kAdded, kEndOfStatement, kFailed };

// Reads the parameter and symbol items of one definition, keeping the rule
// that request-data parameters come before every send-only one.
class ItemReader {
public:
    explicit ItemReader(CommandFormat& format) : format_(format) {}

    // Reads one item as: keyword, name, an optional RD mark, type keyword, type name. A Symbol
    // item instead reads a number after its name.
    ItemResult ReadItem(StatementWords& statement)
    {
        const std::string_view keyword = ReadWord(statement);
        const std::string_view itemName = ReadWord(statement);
        if (keyword == kSymbolKeyword) {
            return ReadSymbol(statement, itemName) ? ItemResult::kAdded : ItemResult::kFailed;
        }
        bool requiredForRequestData = false;
        std::string_view typeKeyword = ReadWord(statement);
        // An RD mark is refused once any send-only parameter has been read, so request-data
        // parameters always form a leading run.
        if (typeKeyword == kRequestDataMark) {
            if (sendOnlySeen_) {
                return Failed(kRequestAfterSendOnly);
            }
            requiredForRequestData = true;
            typeKeyword = ReadWord(statement);
        } else {
            sendOnlySeen_ = true;
        }
        const std::string_view typeName = ReadWord(statement);
        // Running out of words before the type name ends the item list rather than failing it;
        // this is how the loop in ParseDefinitionBody stops.
        if (typeName.empty()) {
            return ItemResult::kEndOfStatement;
        }
        // The keywords are checked only after the end test, so the empty reads at the end of a
        // statement are not taken for a missing DataName.
        if (keyword != kDataNameKeyword) {
            return Failed(kMissingDataName);
        }
        if (typeKeyword != kDataTypeKeyword) {
            return Failed(kMissingDataType);
        }
        return AddParameter(itemName, typeName, requiredForRequestData) ? ItemResult::kAdded : ItemResult::kFailed;
    }

private:
    static ItemResult Failed(const char* message)
    {
        VerboseMessage(message);
        return ItemResult::kFailed;
    }

    // A symbol without a name or without a number that fits 32 bits is a
    // malformed item, not a zero.
    bool ReadSymbol(StatementWords& statement, std::string_view symbolName)
    {
        // The number is read even when the name is empty. A duplicate symbol name fails with its
        // own message.
        const std::optional<std::int32_t> value = ReadInt32(statement);
        if (symbolName.empty() || !value) {
            return false;
        }
        return format_.AddSymbol(symbolName, *value) || FailVerbose(kDuplicateSymbol);
    }

    bool AddParameter(std::string_view name, std::string_view typeName, bool requiredForRequestData)
    {
        if (format_.HasParameter(name)) {
            VerboseMessage(kDuplicateParameter, format_.Name());
            return false;
        }
        const ParamType type = ParamTypeFromName(typeName);
        if (type == ParamType::kInvalid) {
            VerboseMessage(kInvalidTypeBegin, typeName, kInvalidTypeEnd);
            return false;
        }
        // A BYTES parameter must stay last, so any parameter after it fails. PlanPackets relies on
        // this when it stops at the first BYTES parameter.
        if (!format_.Parameters().empty() && format_.Parameters().back().type == ParamType::kBytes) {
            return FailVerbose(kAfterBytes);
        }
        // One BYTES parameter marks the whole format as variable-length. That later selects the
        // empty-byte-stream layout check and rules out fixed packets.
        if (type == ParamType::kBytes) {
            format_.SetHasVariableLengthData(true);
        }
        ParameterDefinition parameter;
        parameter.name = name;
        parameter.type = type;
        parameter.requiredForRequestData = requiredForRequestData;
        return format_.AddParameter(std::move(parameter));
    }

    CommandFormat& format_;
    bool sendOnlySeen_ = false;
};

// The name is set before anything else is read so that later messages, such as a
// duplicate-parameter error, can name the format.
bool ParseDefinitionBody(StatementWords& statement, std::string_view name, CommandFormat& format)
{
    VerboseMessage(kFoundDefinition, kNameLabel, name);
    format.SetName(name);
    if (!format.ReadCommandTypeBlock(statement)) {
        return Fail(kTypeBlockFailed, name);
    }
    ItemReader items(format);
    // Items are read until ReadItem reports the end of the statement; the first failed item fails
    // the whole definition.
    for (;;) {
        const ItemResult result = items.ReadItem(statement);
        if (result == ItemResult::kEndOfStatement) {
            break;
        }
        if (result == ItemResult::kFailed) {
            return Fail(kItemFailed, name);
        }
    }
    if (IsVerbose()) {
        WriteComposedMessage(TarnDiagnosticClass::Verbose, [&](std::ostream& out) { format.Dump(out, true); });
    }
    return true;
}

} // namespace

bool ParseDefinitionStatement(StatementWords& statement, std::string_view firstWord,
                              const std::shared_ptr<const std::string>& fileName)
{
    // A DOCUMENTATION statement is accepted without reading any further words.
    if (firstWord == kDocumentationKeyword) {
        return true;
    }
    DefinitionPtr format = MakeFormat(ReadWord(statement));
    if (!format) {
        return FailDefinition(firstWord, kMissingKind);
    }
    // Every format read from one file shares the same file-name string.
    format->SetSourceFile(fileName);
    if (!ParseDefinitionBody(statement, firstWord, *format)) {
        return false;
    }
    // Uniqueness is checked before precomputation, so a name clash is reported as not unique even
    // when precomputation would also fail.
    if (!format->IsUnique()) {
        return FailDefinition(format->Name(), kNotUnique);
    }
    if (!format->Precompute()) {
        return FailDefinition(format->Name(), kPrecomputeFailed);
    }
    // The indexes view the registered definition's name, so its keys go in
    // only once the registry owns it.
    const CommandFormat& registered = *format;
    // registered is taken before the move because the owning pointer is empty afterwards, while
    // the object itself lives on in the registry.
    if (!RegisterDefinition(std::move(format))) {
        return FailDefinition(firstWord, kAddFailed);
    }
    registered.RegisterUniqueKeys();
    return true;
}

bool ParseTCDFile(std::istream& file, const char* fileName)
{
    // A null file name becomes an empty one. The string is shared, not copied, by each format read
    // from this file.
    const auto shared = std::make_shared<const std::string>(fileName != nullptr ? fileName : "");
    const std::string& name = *shared;
    VerboseMessage(kParsingFile, name, kLineEnd);
    const std::string text = ReadWholeText(file);
    StatementTexts statements(text);
    // Text after the last ";" (a checksum trailer, say) is no statement.
    for (std::string_view statementText; statements.Next(statementText);) {
        // Both limits are checked on the statement text before any word is read, and either one
        // fails the whole file.
        if (statementText.size() > kMaxStatementLength) {
            return Fail(kStatementTooLong, name);
        }
        if (statements.LastHoldsNul()) {
            return Fail(kNulByte, name);
        }
        StatementWords statement(statementText);
        const std::string_view firstWord = ReadWord(statement);
        // A statement with no words ends the file as if it had been read to its end, so no
        // statement after it is parsed.
        if (firstWord.empty()) {
            break;
        }
        // A comment is a whole statement whose first word starts with '#'; it runs to the next
        // statement break.
        if (firstWord.front() == kCommentMark) {
            continue;
        }
        if (!ParseDefinitionStatement(statement, firstWord, shared)) {
            return Fail(kFileFailed, name);
        }
    }
    VerboseMessage(kFinishedFile, name, kLineEnd);
    return true;
}

} // namespace TarnLinkPrivate
