// tarnlink.compile(), tarnlink.decompile() and tarnlink.execute().

#include <memory>
#include <string>
#include <typeinfo>

#include "bindings.h"
#include "command_error.h"
#include "library_access.h"
#include "packet_bytes.h"
#include "python_command.h"
#include "tarnlink/TarnCommandFactory.h"

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

// RequireConduit chooses between this and the next message by the library's conduit list: an empty
// list gives this one, a non-empty one means the current conduit is missing although others
// remain.
constexpr char kNoConduit[] = "no conduit is installed: call install_conduit() first";
constexpr char kNoCurrentConduit[] = "the current conduit was removed: install one or give the command a conduit_id";
// The id is appended, so conduit 7 reads "no conduit is installed under id 7".
constexpr char kNoConduitWithId[] = "no conduit is installed under id ";
// Execute completes it with the bad_cast text and a closing parenthesis.
constexpr char kTypeMismatch[] = "a parameter's type does not match the definition (";
constexpr char kNotAPacket[] = "the response is empty: a packet holds at least its header";
constexpr char kResponseWhat[] = "the response";
constexpr char kCompiling[] = "compiling";
constexpr char kExecuting[] = "executing";
constexpr char kDecoding[] = "decoding the answer to";

// Fails before anything is sent when the command's conduit is missing; the
// library would fail without a status.
void RequireConduit(const TarnLink::TarnCommand& command)
{
    // A positive id names one conduit; zero or a negative id means the factory's current conduit,
    // the same choice ConduitOf makes.
    const std::int32_t conduitId = command.GetConduitID();
    if (conduitId > 0 && TarnLink::TarnCommandFactory::GetConduitFromID(conduitId) == nullptr) {
        throw std::runtime_error(kNoConduitWithId + std::to_string(conduitId));
    }
    if (conduitId <= 0 && TarnLink::TarnCommandFactory::GetConduit() == nullptr) {
        throw std::runtime_error(TarnLink::TarnCommandFactory::GetConduitListSize() > 0 ? kNoCurrentConduit
                                                                                        : kNoConduit);
    }
}

// Carries everything the worker learns out of InLibrary, so that exceptions are built after it
// returns; a bad_cast or a conduit error is kept as text.
struct Executed {
    bool executed = false;
    TarnLink::TarnCommand command;
    std::string badCast;
    std::string conduitError;
};

// May return null when the chosen conduit is gone; the result goes only to ConduitErrorOf.
TarnLink::TarnConduit* ConduitOf(const TarnLink::TarnCommand& command)
{
    const std::int32_t conduitId = command.GetConduitID();
    return conduitId > 0 ? TarnLink::TarnCommandFactory::GetConduitFromID(conduitId)
                         : TarnLink::TarnCommandFactory::GetConduit();
}

// The library works on a copy, so that another thread may use the Python
// object meanwhile; the copy's outcome is written back with the GIL held.
py::object Execute(const py::object& commandObject)
{
    RequireLoadedLibrary();
    PythonCommand& command = CommandOf(commandObject, "execute()");
    // working is a copy taken at capture time; the conduit check runs inside the same InLibrary
    // call as the execution, not before it.
    Executed outcome = InLibrary(Access::kExecute, kExecuting, [working = command.command]() mutable {
        RequireConduit(working);
        Executed result;
        try {
            result.executed = TarnLink::TarnCommandFactory::Execute(working);
        } catch (const std::bad_cast& error) {
            result.badCast = error.what();
        }
        // The conduit's error text is read only after a failure, while still inside InLibrary.
        if (!result.executed) {
            result.conduitError = ConduitErrorOf(ConduitOf(working));
        }
        result.command = std::move(working);
        return result;
    });
    // A type mismatch raises before the write-back, so the Python command keeps its state from
    // before the call.
    if (!outcome.badCast.empty()) {
        throw py::type_error(kTypeMismatch + outcome.badCast + ")");
    }
    // Written back before RaiseCommandError, so the error reads the status the library set and the
    // object keeps that status after the exception.
    command.command = std::move(outcome.command);
    if (!outcome.executed) {
        RaiseCommandError(kExecuting, commandObject, command.command.GetStatus(), outcome.conduitError);
    }
    return commandObject;
}

struct Compiled {
    bool compiled = false;
    // Each Compiled allocates its own byte code, which the lambda fills through the pointer.
    std::shared_ptr<TarnLink::TarnCommandByteCode> code = std::make_shared<TarnLink::TarnCommandByteCode>();
    TarnLink::CommandStatus_t status = TarnLink::kTLSuccess;
};

py::bytes Compile(const py::object& commandObject)
{
    RequireLoadedLibrary();
    Compiled outcome =
        InLibrary(Access::kExecute, kCompiling, [working = CommandOf(commandObject, "compile()").command] {
            Compiled result;
            // The timeout the library reports is not used.
            std::uint32_t timeout = 0;
            result.compiled =
                TarnLink::TarnCommandFactory::CompileTarnByteCode(working, *result.code, &timeout, &result.status);
            return result;
        });
    if (!outcome.compiled) {
        RaiseCommandError(kCompiling, commandObject, outcome.status);
    }
    return PacketBytes(*outcome.code);
}

struct Decoded {
    bool decoded = false;
    TarnLink::TarnCommand command;
};

void Decompile(const py::object& commandObject, const py::handle& response, bool lenient)
{
    RequireLoadedLibrary();
    PythonCommand& command = CommandOf(commandObject, "decompile()");
    auto code = std::make_shared<TarnLink::TarnCommandByteCode>();
    // The response is checked and copied before the library is entered; a response that CopyPacket
    // rejects is a ValueError and leaves the command untouched.
    if (!CopyPacket(BytesOf(response, kResponseWhat), *code)) {
        throw py::value_error(kNotAPacket);
    }
    Decoded outcome = InLibrary(Access::kExecute, kDecoding, [working = command.command, code, lenient]() mutable {
        TarnLink::CommandStatus_t status = TarnLink::kTLSuccess;
        Decoded result;
        result.decoded = TarnLink::TarnCommandFactory::DecompileTarnByteCode(working, *code, &status, lenient);
        working.SetStatus(status);
        result.command = std::move(working);
        return result;
    });
    command.command = std::move(outcome.command);
    if (!outcome.decoded) {
        RaiseCommandError(kDecoding, commandObject, command.command.GetStatus());
    }
}

} // namespace

void BindExecution(py::module_& module)
{
    BindCommandError(module);
    module.def("compile", &Compile, py::arg("command"),
               "The wire packet of a command. CommandError when it cannot be compiled (a parameter\n"
               "missing: kTLCompileMissingParameterData).");
    module.def("decompile", &Decompile, py::arg("command"), py::arg("response"), py::arg("lenient") = false,
               "Decodes the hardware's answer to the command into it: its status and, for a request,\n"
               "the parameters' values. lenient accepts an answer with less data than the definition\n"
               "asks. ValueError when response is not a packet; CommandError when the answer reports\n"
               "a failure or does not fit the command.");
    module.def("execute", &Execute, py::arg("command"),
               "Compiles the command, sends it through its conduit and decodes the answer into it;\n"
               "returns the command. CommandError when it does not succeed; RuntimeError when its\n"
               "conduit is not installed. The GIL is released meanwhile; an exception raised by a\n"
               "conduit or listener written in Python is raised from here.");
}

} // namespace TarnLinkPython
