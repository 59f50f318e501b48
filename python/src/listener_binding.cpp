// Listeners written in Python: tarnlink.on_compiled(), on_transmit(),
// on_executed() and remove_listener().

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bindings.h"
#include "callback_call.h"
#include "int_enum.h"
#include "library_access.h"
#include "packet_bytes.h"
#include "python_command.h"
#include "tarnlink/TarnCommandFactory.h"

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

constexpr char kInstalledAlready[] = "this callable is installed already as a listener of that kind";
constexpr char kNotInstalled[] = "this callable is not installed as a listener";
constexpr char kAnswerNoPacket[] = "a transmit listener answered empty bytes";
constexpr char kRequestNoPacket[] = "a transmit listener emptied the request";
constexpr char kListenerAnswer[] = "the answer of a transmit listener";
constexpr char kAddingListener[] = "installing a listener";
constexpr char kNotCallable[] = "a listener is a callable, not ";
constexpr char kCompileAnswer[] = "the answer of a compile listener (None or a Verdict)";
constexpr char kTransmitAnswerWhat[] = "the answer of a transmit listener (None, bytes or a Verdict)";
constexpr char kRemovingListener[] = "removing a listener";

// What a compile or transmit listener decides; None means kProceed.
enum class Verdict { kProceed, kStopAsFailure, kStopAsSuccess };

// Set by BindListeners; VerdictOf needs it before any compile or transmit listener answers.
py::handle verdictClass;

// None means kProceed; any other answer goes through EnumValue and its integer is cast to a
// Verdict.
Verdict VerdictOf(const py::object& answer, const char* what)
{
    return answer.is_none() ? Verdict::kProceed : static_cast<Verdict>(EnumValue(verdictClass, answer, what));
}

class CompileListener : public TarnLink::TarnCompileListener {
public:
    explicit CompileListener(py::object callback) : callback_(std::move(callback)) {}
    const py::object& Callback() const { return callback_; }

    // Starts as kStopAsFailure, so the command stops as a failure unless the callback's answer is
    // converted to a verdict.
    void CommandCompiled(TarnLink::TarnCommand& command, bool& proceed, bool& succeedIfStopped) override
    {
        Verdict verdict = Verdict::kStopAsFailure;
        CallPython([&] { verdict = VerdictOf(callback_(CopyCommand(command)), kCompileAnswer); });
        // PROCEED continues; STOP_AS_SUCCESS stops with succeedIfStopped set; STOP_AS_FAILURE
        // stops with it cleared.
        proceed = verdict == Verdict::kProceed;
        succeedIfStopped = verdict == Verdict::kStopAsSuccess;
    }

private:
    py::object callback_;
};

class TransmitListener : public TarnLink::TarnTransmitListener {
public:
    TransmitListener(py::object callback, std::int32_t priority) : callback_(std::move(callback)), priority_(priority)
    {
    }
    const py::object& Callback() const { return callback_; }

    void AboutToTransmit(TarnLink::TarnCommand& command, TarnLink::TarnCommandByteCode& request,
                         TarnLink::TarnCommandByteCode& response, bool& proceed, bool& useResponse,
                         TarnLink::TarnConduit* /*conduit*/) override
    {
        // When CallPython returns false, the command stops with a failed response, the same as a
        // STOP_AS_FAILURE answer.
        const bool answered = CallPython([&] { Decide(command, request, response, proceed, useResponse); });
        if (!answered) {
            proceed = false;
            useResponse = true;
            response.SetFailed();
        }
    }

    // The library orders transmit listeners by this value; the binding's default is 0.
    std::int32_t GetPriority() const override { return priority_; }

private:
    // The callback gets the request as a bytearray it may change, and answers
    // None (send it), bytes (the hardware's answer, decoded as such) or a Verdict.
    void Decide(TarnLink::TarnCommand& command, TarnLink::TarnCommandByteCode& request,
                TarnLink::TarnCommandByteCode& response, bool& proceed, bool& useResponse)
    {
        // The request reaches the callback as a mutable bytearray copy; after the call it is
        // compared to the original text.
        const py::bytes original = PacketBytes(request);
        const std::string originalText = original;
        const py::bytearray editable(originalText);
        const py::object answer = callback_(CopyCommand(command), editable);
        const std::string edited(PyByteArray_AsString(editable.ptr()),
                                 static_cast<std::size_t>(PyByteArray_Size(editable.ptr())));
        // The request is overwritten only when the callback changed the bytes; CopyPacket refusing
        // them, for example when emptied, raises ValueError.
        if (edited != originalText && !CopyPacket(edited, request)) {
            throw py::value_error(kRequestNoPacket);
        }
        // Bytes-like answers are checked before verdicts: they stand for the hardware's answer, so
        // sending is skipped and the response is decoded instead.
        if (PyBytes_Check(answer.ptr()) || PyByteArray_Check(answer.ptr()) || PyMemoryView_Check(answer.ptr())) {
            if (!CopyPacket(BytesOf(answer, kListenerAnswer), response)) {
                throw py::value_error(kAnswerNoPacket);
            }
            proceed = false;
            useResponse = true;
            return;
        }
        // STOP_AS_SUCCESS skips sending and uses no response; STOP_AS_FAILURE skips it and uses a
        // response marked failed.
        switch (VerdictOf(answer, kTransmitAnswerWhat)) {
        case Verdict::kProceed:
            return;
        case Verdict::kStopAsSuccess:
            proceed = false;
            useResponse = false;
            return;
        case Verdict::kStopAsFailure:
            proceed = false;
            useResponse = true;
            response.SetFailed();
            return;
        }
    }

    py::object callback_;
    std::int32_t priority_;
};

class ExecutionListener : public TarnLink::TarnExecutionListener {
public:
    explicit ExecutionListener(py::object callback) : callback_(std::move(callback)) {}
    const py::object& Callback() const { return callback_; }

    void CommandExecuted(TarnLink::TarnCommand& command) override
    {
        CallPython([&] { callback_(CopyCommand(command)); });
    }

private:
    py::object callback_;
};

// The installed listeners of one kind. Never destroyed: the library's lists
// outlive the interpreter.
template <class Listener>
std::vector<std::unique_ptr<Listener>>& Installed()
{
    // Owns the listener objects whose raw pointers the library holds; leaking the vector keeps
    // them valid after the interpreter is gone.
    static auto& listeners = *new std::vector<std::unique_ptr<Listener>>();
    return listeners;
}

template <class Listener>
auto FindInstalled(const py::object& callback)
{
    auto& listeners = Installed<Listener>();
    return std::find_if(listeners.begin(), listeners.end(),
                        [&](const std::unique_ptr<Listener>& listener) { return listener->Callback().is(callback); });
}

// Order matters: refuse a nested call, check callability, reject a duplicate, build, install in
// the library, and only then store; if installing raises, the new listener is freed unstored.
template <class Listener, class Install, class... Extra>
py::object Add(Install install, const py::object& callback, Extra... extra)
{
    RefuseInsideExecution(Access::kChangeTables, kAddingListener);
    if (!PyCallable_Check(callback.ptr())) {
        // Names the wrong type, for example passing 3 gives "a listener is a callable, not int".
        throw py::type_error(kNotCallable + py::type::of(callback).attr("__name__").cast<std::string>());
    }
    // Duplicates are found by identity (is), per kind, so one callable may be both a compile and
    // an execution listener.
    if (FindInstalled<Listener>(callback) != Installed<Listener>().end()) {
        throw py::value_error(kInstalledAlready);
    }
    auto listener = std::make_unique<Listener>(callback, extra...);
    // The library gets a raw pointer; ownership stays with Installed, where it is pushed only
    // after the install succeeded.
    InLibrary(Access::kChangeTables, kAddingListener, [install, raw = listener.get()] { install(raw); });
    Installed<Listener>().push_back(std::move(listener));
    return callback;
}

template <class Listener, class Remove>
bool RemoveIfInstalled(Remove remove, const py::object& callback)
{
    const auto found = FindInstalled<Listener>(callback);
    if (found == Installed<Listener>().end()) {
        return false;
    }
    Listener* raw = found->get();
    // Removed from the library before it is erased, so the library never keeps a pointer to a
    // destroyed listener.
    InLibrary(Access::kChangeTables, kRemovingListener, [remove, raw] { remove(raw); });
    Installed<Listener>().erase(found);
    return true;
}

void RemoveListener(const py::object& callback)
{
    // Refused up front, because a nested call would reach the library's lists without any lock.
    RefuseInsideExecution(Access::kChangeTables, kRemovingListener);
    using Factory = TarnLink::TarnCommandFactory;
    // Bitwise | rather than ||: all three kinds are tried, so a callable installed under several
    // kinds is removed from each.
    const bool removed = RemoveIfInstalled<CompileListener>(&Factory::RemoveTarnCompileListener, callback) |
                         RemoveIfInstalled<TransmitListener>(&Factory::RemoveTarnTransmitListener, callback) |
                         RemoveIfInstalled<ExecutionListener>(&Factory::RemoveTarnExecutionListener, callback);
    if (!removed) {
        throw py::value_error(kNotInstalled);
    }
}

} // namespace

void BindListeners(py::module_& module)
{
    using Factory = TarnLink::TarnCommandFactory;
    // Stores the created enum class for VerdictOf; the values mirror the Verdict enumerators.
    verdictClass = MakeIntEnum(module, "Verdict",
                               "What a compile or transmit listener decides about a command: PROCEED (go on, what\n"
                               "None means), STOP_AS_FAILURE (the command fails), STOP_AS_SUCCESS (it succeeds).",
                               {{"PROCEED", static_cast<int>(Verdict::kProceed)},
                                {"STOP_AS_FAILURE", static_cast<int>(Verdict::kStopAsFailure)},
                                {"STOP_AS_SUCCESS", static_cast<int>(Verdict::kStopAsSuccess)}});
    // Returning callback lets on_compiled decorate a function and leave its name bound to it.
    module.def(
        "on_compiled",
        [](const py::object& callback) { return Add<CompileListener>(&Factory::InstallTarnCompileListener, callback); },
        py::arg("callback"),
        "Installs callback(command) -> Verdict | None, called after each command compiled for\n"
        "execution, in installation order. Returns callback, so it serves as a decorator.");
    module.def(
        "on_transmit",
        [](const py::object& callback, std::int32_t priority) {
            // priority is passed through Add to the TransmitListener constructor.
            return Add<TransmitListener>(&Factory::InstallTarnTransmitListener, callback, priority);
        },
        py::arg("callback"), py::arg("priority") = 0,
        "Installs callback(command, request: bytearray) -> bytes | Verdict | None, called just\n"
        "before the conduit, by ascending priority. Changing request changes the packet sent;\n"
        "answering bytes stands in for the hardware (the bytes are decoded as its answer), None\n"
        "sends the packet. Returns callback.");
    module.def(
        "on_executed",
        [](const py::object& callback) {
            return Add<ExecutionListener>(&Factory::InstallTarnExecutionListener, callback);
        },
        py::arg("callback"),
        "Installs callback(command), called after each successful execution with the decoded\n"
        "command. Returns callback.");
    module.def("remove_listener", &RemoveListener, py::arg("callback"),
               "Removes a callable installed by on_compiled, on_transmit or on_executed; ValueError\n"
               "when it is not installed. Listeners stay installed when the Library is left.");
}

} // namespace TarnLinkPython
