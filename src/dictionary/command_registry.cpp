/*
 * Keeps the process-wide dictionary of command definitions in a Registry created on first use. Its
 * arena supplies the definitions' storage and the nodes of the name registry and of the type-code
 * and opcode indexes, while a separate hash index maps a name to its definition for lookups.
 * MakeDefinition places a format in the arena, RegisterDefinition takes ownership under the
 * format's name, and each format enters its type code or opcode through RegisterTypeCode or
 * RegisterOpcode. Registering and tearing down both increment a generation counter, and lookups
 * give null while no registry exists.
 */
#include "dictionary/command_registry.h"

#include <cstring>
#include <exception>
#include <memory>
#include <memory_resource>
#include <new>
#include <ostream>

#include "diagnostics/diagnostics.h"
#include "names/name_hash_index.h"
#include "platform/process_wide.h"

namespace TarnLinkPrivate {

namespace {

constexpr char kMetaFormatNotFound[] = "\nIsMetaCommandFormat- Command format not found - Command : ";
constexpr char kDiagFormatNotFound[] = "\nIsDiagCommandFormat- Command format not found - Command : ";
constexpr char kTimeoutFormatNotFound[] = "\nGetOverrideTimeoutMillisec - Command format not found - Command : ";
constexpr char kUnknownException[] = "UnknownException";

// The containers of the dictionary, their nodes from one arena: start-up
// enters hundreds of definitions, and Terminate frees them all at once. With
// the capability sets' arenas, 476 allocations per Initialize + Terminate
// instead of 2717 (docs/performance.md).
struct Registry {
    // Declared first, so it is built before the containers that allocate from it and destroyed
    // after them.
    std::pmr::monotonic_buffer_resource arena;
    NameRegistry byName{&arena};
    // Not given the arena; it allocates in its own way.
    NameHashIndex<CommandFormat*> byNameHash;
    TypeCodeIndex typeCodes{&arena};
    OpcodeIndex opcodes{&arena};
};

struct Dictionary {
    std::unique_ptr<Registry> registry;
};

Dictionary& State() { return ProcessWide<Dictionary>(); }

// Used by registering calls and by the index getters, which therefore create an empty registry on
// first use; FindCommandFormat does not create one.
template <typename Container>
Container& Ensure(std::unique_ptr<Container>& container)
{
    if (!container) {
        container = std::make_unique<Container>();
    }
    return *container;
}

// Always false, so callers can return its result directly; a null name is reported as an empty
// one.
bool ReportUnknown(const char* message, const char* commandName)
{
    VerboseMessage(message, (commandName != nullptr ? commandName : ""));
    return false;
}

} // namespace

template <class Format>
DefinitionPtr MakeDefinition()
{
    // Storage comes from the arena and is given back only when the arena itself is destroyed; the
    // format is also handed the arena for its own allocations.
    std::pmr::memory_resource& arena = Ensure(State().registry).arena;
    void* place = arena.allocate(sizeof(Format), alignof(Format));
    return DefinitionPtr(new (place) Format(&arena));
}

template DefinitionPtr MakeDefinition<TarnCommandFormat>();
template DefinitionPtr MakeDefinition<DiagCommandFormat>();
template DefinitionPtr MakeDefinition<MetaCommandFormat>();

const NameRegistry& GetNameRegistry() { return Ensure(State().registry).byName; }
const TypeCodeIndex& GetTypeCodeIndex() { return Ensure(State().registry).typeCodes; }
const OpcodeIndex& GetOpcodeIndex() { return Ensure(State().registry).opcodes; }

CommandFormat* FindCommandFormat(const char* name)
{
    // A null name or an absent registry yields null without creating the registry.
    return name != nullptr && State().registry ? State().registry->byNameHash.Find(name) : nullptr;
}

CommandFormat* FindCommandFormat(std::string_view name)
{
    return State().registry ? State().registry->byNameHash.Find(name) : nullptr;
}

bool IsMetaCommandFormat(const char* commandName)
{
    return IsMetaCommandFormat(FindCommandFormat(commandName), commandName);
}

bool IsDiagCommandFormat(const char* commandName)
{
    return IsDiagCommandFormat(FindCommandFormat(commandName), commandName);
}

bool ReportUnknownMetaFormat(const char* commandName) { return ReportUnknown(kMetaFormatNotFound, commandName); }

bool ReportUnknownDiagFormat(const char* commandName) { return ReportUnknown(kDiagFormatNotFound, commandName); }

bool SetOverrideTimeoutMillisec(std::string_view commandName, std::uint32_t timeoutMillisec)
{
    CommandFormat* format = FindCommandFormat(commandName);
    if (format == nullptr) {
        // The temporary string lives until the end of the full expression, so its c_str stays
        // valid during the call.
        return ReportUnknown(kTimeoutFormatNotFound, std::string(commandName).c_str());
    }
    format->SetOverrideTimeoutMillisec(timeoutMillisec);
    return true;
}

bool RegisterDefinition(DefinitionPtr format)
{
    if (!format) {
        return false;
    }
    Registry& registry = Ensure(State().registry);
    // Taken before the move, since format no longer owns the definition once the map holds it.
    CommandFormat* registered = format.get();
    // try_emplace does not take the argument when the name is already present, so a duplicate is
    // refused and then destroyed when format goes out of scope.
    if (!registry.byName.try_emplace(registered->Name(), std::move(format)).second) {
        return false;
    }
    registry.byNameHash.Assign(registered->Name(), registered);
    // Incremented only on successful registration.
    ++ProcessWide<RegistryGenerationCounter>().value;
    return true;
}

void RegisterTypeCode(const TypeCode& code, std::string_view name)
{
    Ensure(State().registry).typeCodes.emplace(code, name);
}

void RegisterOpcode(std::uint16_t opcode, std::string_view name)
{
    Ensure(State().registry).opcodes.emplace(opcode, name);
}

bool IsNameRegistered(const std::string& name) { return FindCommandFormat(name) != nullptr; }

void TearDownDictionary(std::vector<std::string>& errors)
{
    if (!State().registry) {
        return;
    }
    // Lookups during the teardown must not meet a format already destroyed.
    std::unique_ptr<Registry> registry = std::move(State().registry);
    ++ProcessWide<RegistryGenerationCounter>().value;
    // The indexes view the names of the definitions destroyed here.
    registry->typeCodes.clear();
    registry->opcodes.clear();
    for (auto& entry : registry->byName) {
        // Each definition is destroyed on its own, so one that throws does not stop the others;
        // the registry and its arena are freed when the local goes out of scope.
        try {
            entry.second.reset();
        } catch (const std::exception& error) {
            errors.emplace_back(error.what());
        } catch (...) {
            errors.emplace_back(kUnknownException);
        }
    }
}

} // namespace TarnLinkPrivate
