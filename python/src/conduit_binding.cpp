// tarnlink.Conduit (a conduit written in Python), tarnlink.VirtualDevice,
// tarnlink.TcpConduit, tarnlink.install_conduit() and remove_conduit().

#include <pybind11/stl.h>

#include <map>
#include <optional>
#include <mutex>
#include <string>

#include "bindings.h"
#include "callback_call.h"
#include "installed_objects.h"
#include "int_argument.h"
#include "int_enum.h"
#include "library_access.h"
#include "packet_bytes.h"
#include "path_argument.h"
#include "python_command.h"
#include "tarnlink/TarnCommandFactory.h"
#include "tarnlink/TarnVirtualDevice.h"

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

// Message of the NotImplementedError raised when a subclass leaves the base's transmit in place.
constexpr char kNoTransmit[] = "a tarnlink.Conduit subclass defines transmit(self, request, timeout_ms)";
constexpr char kTransmitMethod[] = "transmit";
constexpr char kSucceededMethod[] = "command_succeeded";
constexpr char kCommandNameArgument[] = "command_name";
constexpr char kTransmitAnswer[] = "the answer of transmit()";
// Also raised when transmit answers bytes but the library passed no response to fill.
constexpr char kNotAPacket[] = "transmit() answered empty bytes (None says that no answer came)";
constexpr char kEmptyRequest[] = "the request is empty: a packet holds at least its header";
constexpr char kTakesConduit[] = "install_conduit() takes a tarnlink.Conduit, not ";
// Id 0 is how a command names the current conduit, so installed conduits need ids above it.
constexpr char kIdNotAbove0[] = "conduit_id must be above 0 (commands give 0 for the current conduit)";
constexpr char kIdTaken[] = "a conduit is installed under id ";
constexpr char kNotInstalled[] = "this conduit is not installed under id ";
constexpr char kInstalling[] = "installing a conduit";
constexpr char kRemoving[] = "removing a conduit";
constexpr char kTransmitting[] = "transmitting";
constexpr char kHardwareWhat[] = "hardware";
constexpr char kSubcomponentWhat[] = "a sub-component";

constexpr char kFaultWhat[] = "fault";

// A script that runs for long and never takes the packet log does not grow.
constexpr std::size_t kDefaultPacketLogLimit = 10000;

using Kept = std::shared_ptr<const py::object>;

// Set by BindVirtualDevice through MakeIntEnum; FaultOf needs it, so faults can only be injected
// after binding.
py::handle faultClass;

// Converts a Fault member, checked against faultClass, to the library's enum.
TarnLink::VirtualFault FaultOf(const py::object& fault)
{
    return static_cast<TarnLink::VirtualFault>(EnumValue(faultClass, fault, kFaultWhat));
}

// The Python objects of installed conduits by id. Never destroyed: it may
// outlive the interpreter.
struct InstalledConduits {
    // Guards byId; taken only for short map operations, never while Python or the library runs.
    std::mutex mutex;
    // Keeps each installed Python conduit referenced while the library's table holds its raw
    // pointer.
    std::map<std::int32_t, Kept> byId;
};
// Allocated and never deleted, so no destructor drops Python references at process exit, after the
// interpreter may be gone.
InstalledConduits& installed = *new InstalledConduits();

// Overwrites any entry of the same id; InstallConduit refuses taken ids beforehand.
void KeepInstalled(std::int32_t conduitId, Kept conduit)
{
    const std::lock_guard<std::mutex> lock(installed.mutex);
    installed.byId[conduitId] = std::move(conduit);
}

// The entry leaves the table; the reference goes with the caller, outside the lock.
Kept TakeInstalled(std::int32_t conduitId)
{
    const std::lock_guard<std::mutex> lock(installed.mutex);
    const auto found = installed.byId.find(conduitId);
    if (found == installed.byId.end()) {
        return nullptr;
    }
    Kept conduit = std::move(found->second);
    installed.byId.erase(found);
    return conduit;
}

// Returns a copy of the shared pointer, so the caller keeps the object even if it is removed right
// after.
Kept FindInstalled(std::int32_t conduitId)
{
    const std::lock_guard<std::mutex> lock(installed.mutex);
    const auto found = installed.byId.find(conduitId);
    return found == installed.byId.end() ? nullptr : found->second;
}

// The map is copied under the lock and the dict built after the lock is released. With no library
// loaded the result is empty.
py::dict InstalledByIdDict()
{
    std::map<std::int32_t, Kept> copy;
    if (IsLibraryLoaded()) {
        const std::lock_guard<std::mutex> lock(installed.mutex);
        copy = installed.byId;
    }
    py::dict conduits;
    for (const auto& entry : copy) {
        conduits[py::int_(entry.first)] = *entry.second;
    }
    return conduits;
}

// Marks the response failed when there is one; returning false makes Transmit report that nothing
// was transmitted.
bool Fail(TarnLink::TarnCommandByteCode* response)
{
    if (response != nullptr) {
        response->SetFailed();
    }
    return false;
}

// A transmit that names a parameter command_name gets the command's name: a
// virtual device behind a Python conduit needs it.
bool TakesCommandName(const py::object& transmit)
{
    const py::object function = py::getattr(transmit, "__func__", transmit);
    const py::object code = py::getattr(function, "__code__", py::none());
    if (code.is_none()) {
        return false;
    }
    const auto namedArguments =
        code.attr("co_argcount").cast<std::size_t>() + code.attr("co_kwonlyargcount").cast<std::size_t>();
    const py::tuple names = code.attr("co_varnames");
    for (std::size_t i = 0; i < namedArguments && i < names.size(); ++i) {
        if (names[i].cast<std::string>() == kCommandNameArgument) {
            return true;
        }
    }
    return false;
}

// tarnlink.Conduit: calls the Python subclass's transmit with the GIL taken.
class PythonConduit : public TarnLink::TarnConduit {
public:
    // Called by the library, possibly on a thread of its own. CallPython takes the GIL; when it
    // reports false (transmit raised, or the interpreter is exiting), Fail marks the response
    // failed.
    bool Transmit(const char* commandName, const TarnLink::TarnCommandByteCode& request,
                  TarnLink::TarnCommandByteCode* response, std::uint32_t timeoutMillisec) override
    {
        bool transmitted = false;
        const bool called =
            CallPython([&] { transmitted = CallTransmit(commandName, request, response, timeoutMillisec); });
        return called ? transmitted : Fail(response);
    }

    // An optional hook: nothing is called when the subclass defines no command_succeeded. An
    // exception it raises is kept by CallPython rather than passed to the library.
    void CommandSucceeded(TarnLink::TarnCommand& command) override
    {
        CallPython([&] {
            const py::object self = Self();
            if (py::hasattr(self, kSucceededMethod)) {
                self.attr(kSucceededMethod)(CopyCommand(command));
            }
        });
    }

    // The mutex is recursive, so the thread already holding it can take it again.
    void Lock() override { mutex_.lock(); }
    void Unlock() override { mutex_.unlock(); }

private:
    // GIL held; false when no answer came (the command times out).
    bool CallTransmit(const char* commandName, const TarnLink::TarnCommandByteCode& request,
                      TarnLink::TarnCommandByteCode* response, std::uint32_t timeoutMillisec)
    {
        {
            // When the class's transmit is still the base's, the subclass never overrode it. The
            // base's transmit exchanges through this very method, so calling it would come
            // straight back here; NotImplementedError is raised instead.
            const py::object self = Self();
            if (py::type::of(self)
                    .attr(kTransmitMethod)
                    .is(py::type::of<TarnLink::TarnConduit>().attr(kTransmitMethod))) {
                PyErr_SetString(PyExc_NotImplementedError, kNoTransmit);
                throw py::error_already_set();
            }
            const py::object transmit = self.attr(kTransmitMethod);
            // command_name is passed only to a transmit that names it; other signatures get
            // request and timeout alone.
            const py::object answer = TakesCommandName(transmit) ? transmit(PacketBytes(request), timeoutMillisec,
                                                                            py::arg(kCommandNameArgument) = commandName)
                                                                 : transmit(PacketBytes(request), timeoutMillisec);
            // None means no answer came: the response is marked timed out and the command times
            // out.
            if (answer.is_none()) {
                if (response != nullptr) {
                    response->SetTimedOut();
                }
                return false;
            }
            // Missing response or empty bytes raise ValueError, which CallPython keeps and which
            // fails the command.
            if (response == nullptr || !CopyPacket(BytesOf(answer, kTransmitAnswer), *response)) {
                throw py::value_error(kNotAPacket);
            }
            return true;
        }
    }

    // The Python object. Not pybind11's get_override: it finds no override
    // while the same method runs further up the stack, as it does when a
    // Python conduit executes a command from inside transmit.
    py::object Self() const
    {
        // Casting the pointer with the reference policy returns the Python object already
        // registered for this instance, subclass and all, and never copies or takes ownership.
        return py::cast(static_cast<const TarnLink::TarnConduit*>(this), py::return_value_policy::reference);
    }

    // Locked and unlocked only through Lock and Unlock above.
    std::recursive_mutex mutex_;
};

// Any conduit's exchange of one packet, outside an execution.
py::object Transmit(const py::object& conduit, const py::handle& request, std::uint32_t timeoutMillisec,
                    const std::string& commandName)
{
    RequireLoadedLibrary();
    auto requestCode = std::make_shared<TarnLink::TarnCommandByteCode>();
    if (!CopyPacket(BytesOf(request, "the request"), *requestCode)) {
        throw py::value_error(kEmptyRequest);
    }
    auto responseCode = std::make_shared<TarnLink::TarnCommandByteCode>();
    auto* raw = conduit.cast<TarnLink::TarnConduit*>();
    const bool transmitted =
        InLibrary(Access::kExchange, kTransmitting,
                  [raw, kept = KeepAlive(conduit), requestCode, responseCode, timeoutMillisec,
                   name = WithoutNul(commandName, kCommandNameArgument)] {
                      return raw->Transmit(name.c_str(), *requestCode, responseCode.get(), timeoutMillisec);
                  });
    return transmitted ? py::object(PacketBytes(*responseCode)) : py::object(py::none());
}

// Checks run in order: the id's type, the loaded library, no running execution, the conduit's
// type, then id above 0.
void InstallConduit(const py::object& conduit, const py::handle& idArgument, bool detect)
{
    const auto conduitId = IntArgument<std::int32_t>(idArgument, kConduitIdWhat);
    RequireLoadedLibrary();
    RefuseInsideExecution(Access::kDetect, kInstalling);
    if (!py::isinstance<TarnLink::TarnConduit>(conduit)) {
        throw py::type_error(kTakesConduit + py::type::of(conduit).attr("__name__").cast<std::string>());
    }
    if (conduitId <= 0) {
        throw py::value_error(kIdNotAbove0);
    }
    auto* raw = conduit.cast<TarnLink::TarnConduit*>();
    // Kept in the module's table as the library's table takes it: detection
    // may raise, and Ctrl+C may leave the work running on its own.
    InLibrary(detect ? Access::kDetect : Access::kChangeTables, kInstalling,
              [raw, conduitId, detect, kept = KeepAlive(conduit)] {
                  // The id must be free in both tables: the module's and the library's, which may
                  // hold conduits installed elsewhere.
                  if (FindInstalled(conduitId) || TarnLink::TarnCommandFactory::GetConduitFromID(conduitId)) {
                      throw py::value_error(kIdTaken + std::to_string(conduitId));
                  }
                  KeepInstalled(conduitId, kept);
                  TarnLink::TarnCommandFactory::InstallTargetConduit(raw, conduitId);
                  // Only with detect is the conduit also passed to OverrideConduit.
                  if (detect) {
                      TarnLink::TarnCommandFactory::OverrideConduit(raw);
                  }
              });
}

// The entry must be this very object (is, not ==); an equal but distinct object raises ValueError.
void RemoveConduit(const py::object& conduit, const py::handle& idArgument)
{
    const auto conduitId = IntArgument<std::int32_t>(idArgument, kConduitIdWhat);
    RefuseInsideExecution(Access::kChangeTables, kRemoving);
    const Kept found = FindInstalled(conduitId);
    if (!found || !found->is(conduit)) {
        throw py::value_error(kNotInstalled + std::to_string(conduitId));
    }
    auto* raw = conduit.cast<TarnLink::TarnConduit*>();
    // The reference taken out of the table is returned from the work, so it is dropped after the
    // work has finished and outside the table's lock.
    Kept removed = InLibrary(Access::kChangeTables, kRemoving, [raw, conduitId] {
        TarnLink::TarnCommandFactory::RemoveTargetConduit(raw, conduitId);
        return TakeInstalled(conduitId);
    });
}

// The current conduit: the last one installed or detected, None once it was removed.
py::object CurrentConduit()
{
    RequireLoadedLibrary();
    const std::int32_t currentId = InLibrary(Access::kExecute, kTransmitting, [] {
        TarnLink::TarnConduit* current = TarnLink::TarnCommandFactory::GetConduit();
        for (std::int32_t n = 1; n <= TarnLink::TarnCommandFactory::GetConduitListSize(); ++n) {
            std::int32_t conduitId = 0;
            if (TarnLink::TarnCommandFactory::GetNthConduit(n, &conduitId) == current && current != nullptr) {
                return conduitId;
            }
        }
        return std::int32_t{0};
    });
    const Kept found = FindInstalled(currentId);
    return found ? *found : py::object(py::none());
}

void BindConduitBase(py::module_& module)
{
    py::class_<TarnLink::TarnConduit, PythonConduit>(module, "Conduit", R"(The transport to the hardware.

Subclass it to write a conduit in Python:

    class Loopback(tarnlink.Conduit):
        def __init__(self) -> None:
            super().__init__()
        def transmit(self, request: bytes, timeout_ms: int) -> bytes | None:
            return answer_to(request)

transmit gets the request packet and the time-out (0: your default) and returns the
answer packet, or None when no answer came (the command times out); an exception it
raises fails the command and is raised from execute(). command_succeeded(self,
command), when defined, sees each command that succeeded through the conduit. The
library serializes executions through one conduit with a lock of its own.)")
        .def(py::init<>())
        .def("transmit", &Transmit, py::arg("request"), py::arg("timeout_ms") = 0, py::arg("command_name") = "",
             "Exchanges one packet through the conduit, outside an execution: the answer, or None\n"
             "when the conduit reports a failure.");
}

// request and response are turned into bytes on each access.
void BindPacketExchange(py::module_& module)
{
    py::class_<TarnLink::VirtualPacketExchange>(module, "PacketExchange",
                                                "One packet that the virtual device received and its answer.")
        .def_readonly("command_name", &TarnLink::VirtualPacketExchange::commandName,
                      "The name the library gave with the packet (a meta command's step names its own).")
        .def_property_readonly(
            "request", [](const TarnLink::VirtualPacketExchange& self) { return PacketBytes(self.request); },
            "The packet received.")
        .def_property_readonly(
            "response", [](const TarnLink::VirtualPacketExchange& self) { return PacketBytes(self.response); },
            "The answer.")
        .def_readonly("transmitted", &TarnLink::VirtualPacketExchange::transmitted,
                      "False when the device reported a failure.")
        .def("__repr__", [](const TarnLink::VirtualPacketExchange& self) {
            return "PacketExchange(" + py::repr(py::str(self.commandName)).cast<std::string>() + ", " +
                   py::repr(PacketBytes(self.request)).cast<std::string>() + ", " +
                   py::repr(PacketBytes(self.response)).cast<std::string>() + ")";
        });
}

void BindVirtualDevice(py::module_& module)
{
    using TarnLink::TarnVirtualDevice;
    // Every member waits for the device's lock, which an execution holds while
    // it calls Python listeners: waiting with the GIL would block them.
    using Release = py::call_guard<py::gil_scoped_release>;
    using TarnLink::VirtualFault;
    // The Fault enum must exist before inject_fault can convert an argument through FaultOf.
    faultClass =
        MakeIntEnum(module, "Fault",
                    "A fault the virtual device can be told to show: TIME_OUT (no answer), NOT_SUPPORTED (the\n"
                    "answer says not supported), TRANSMIT_FAILURE (the packet never leaves), SHORT_ANSWER (the\n"
                    "answer loses its last byte), CORRUPT_ANSWER (its transport mark is damaged), DELAY (the\n"
                    "answer comes after the fault's delay).",
                    {{"TIME_OUT", static_cast<int>(VirtualFault::kTimeOut)},
                     {"NOT_SUPPORTED", static_cast<int>(VirtualFault::kNotSupported)},
                     {"TRANSMIT_FAILURE", static_cast<int>(VirtualFault::kTransmitFailure)},
                     {"SHORT_ANSWER", static_cast<int>(VirtualFault::kShortAnswer)},
                     {"CORRUPT_ANSWER", static_cast<int>(VirtualFault::kCorruptAnswer)},
                     {"DELAY", static_cast<int>(VirtualFault::kDelay)}});
    BindPacketExchange(module);
    py::class_<TarnVirtualDevice, TarnLink::TarnConduit>(module, "VirtualDevice",
                                                         R"(A conduit that behaves like a box of a chosen hardware type.

    device = tarnlink.VirtualDevice(hardware="StudioBox", subcomponents=["HD Board"])
    tarnlink.install_conduit(device, 1)

It answers the identification commands with its hardware type and sub-components,
remembers the data of every send command and answers requests with it, takes part in
meta command sequences, refuses malformed packets, shows injected faults and logs
every packet (the newest packet_log_limit ones; None: all). Safe to use from several
threads.)")
        .def(py::init([](const std::string& hardware, const std::vector<std::string>& subcomponents,
                         const std::optional<std::size_t>& packetLogLimit) {
                 // Each string is checked before its c_str reaches the device; pybind11 takes
                 // ownership of the returned unique_ptr.
                 auto device = std::make_unique<TarnVirtualDevice>(WithoutNul(hardware, kHardwareWhat).c_str());
                 for (const std::string& subcomponent : subcomponents) {
                     device->AddSubcomponent(WithoutNul(subcomponent, kSubcomponentWhat).c_str());
                 }
                 // None skips the call and leaves the device's own setting, which the class
                 // docstring gives as logging all. Without an argument the limit is
                 // kDefaultPacketLogLimit.
                 if (packetLogLimit) {
                     device->SetPacketLogLimit(*packetLogLimit);
                 }
                 return device;
             }),
             py::kw_only(), py::arg("hardware") = "StudioBox", py::arg("subcomponents") = std::vector<std::string>(),
             py::arg("packet_log_limit") = kDefaultPacketLogLimit)
        .def_property(
            "hardware", py::cpp_function(&TarnVirtualDevice::GetHardwareType, Release()),
            [](TarnVirtualDevice& self, const std::string& hardware) {
                // The check runs with the GIL held; only the device call, which waits for the
                // device's lock, runs without it.
                const std::string& checked = WithoutNul(hardware, kHardwareWhat);
                py::gil_scoped_release released;
                self.SetHardwareType(checked.c_str());
            },
            "What the device answers to HardwareTypeID.")
        .def_property_readonly("subcomponents", py::cpp_function(&TarnVirtualDevice::GetSubcomponents, Release()),
                               "The sub-components the device reports, in order.")
        .def(
            "add_subcomponent",
            [](TarnVirtualDevice& self, const std::string& typeId) {
                const std::string& checked = WithoutNul(typeId, kSubcomponentWhat);
                py::gil_scoped_release released;
                self.AddSubcomponent(checked.c_str());
            },
            py::arg("type_id"), "Adds a sub-component, e.g. 'HD Board' or 'Codec Module : ID 0x7'.")
        .def("clear_subcomponents", &TarnVirtualDevice::ClearSubcomponents, Release(), "Removes every sub-component.")
        .def(
            "inject_fault",
            [](TarnVirtualDevice& self, const py::object& fault, std::uint32_t count, std::uint32_t delayMillisec) {
                // The fault is converted while Python objects may still be read; only the device
                // call runs without the GIL.
                const TarnLink::VirtualFault checked = FaultOf(fault);
                py::gil_scoped_release released;
                self.InjectFault(checked, count, delayMillisec);
            },
            py::arg("fault"), py::arg("count") = 1, py::arg("delay_ms") = 0,
            "The fault hits the next count packets, whatever their command.")
        .def(
            "inject_fault_for_command",
            [](TarnVirtualDevice& self, const std::string& command, const py::object& fault,
               std::uint32_t delayMillisec) {
                // Called only for its KeyError on a command the dictionary lacks; the definition
                // itself is not used.
                FindDefinition(command);
                const TarnLink::VirtualFault checked = FaultOf(fault);
                py::gil_scoped_release released;
                self.InjectFaultForCommand(command.c_str(), checked, delayMillisec);
            },
            py::arg("command"), py::arg("fault"), py::arg("delay_ms") = 0,
            "The fault hits every packet of the named command until cleared; KeyError for a\n"
            "command the dictionary lacks.")
        .def("clear_faults", &TarnVirtualDevice::ClearFaults, Release(), "Clears every injected fault.")
        .def("packet_log", &TarnVirtualDevice::GetPacketLog, Release(), "The packets exchanged so far.")
        .def("take_packet_log", &TarnVirtualDevice::TakePacketLog, Release(),
             "The packets exchanged so far, leaving the log empty.")
        .def("clear_packet_log", &TarnVirtualDevice::ClearPacketLog, Release(), "Empties the packet log.")
        .def("set_packet_log_limit", &TarnVirtualDevice::SetPacketLogLimit, py::arg("exchanges"), Release(),
             "Keeps at most that many exchanges in the packet log, the newest (0: logs nothing).")
        .def("clear_stored_data", &TarnVirtualDevice::ClearStoredData, Release(),
             "Forgets every stored value and meta sequence.");
}

} // namespace

// The table is emptied under the lock by swapping it into a local declared before the lock_guard.
// The local is destroyed after the guard, so the Python references are dropped with the lock
// already released.
void ForgetInstalledConduits()
{
    std::map<std::int32_t, Kept> forgotten;
    const std::lock_guard<std::mutex> lock(installed.mutex);
    forgotten.swap(installed.byId);
}

// The base class is bound first: VirtualDevice names TarnConduit as its base, and pybind11 needs a
// base registered before a class derives from it.
void BindConduits(py::module_& module)
{
    BindConduitBase(module);
    BindVirtualDevice(module);
    // detect defaults to True, so installing also runs detection unless the caller turns it off.
    module.def("install_conduit", &InstallConduit, py::arg("conduit"), py::arg("conduit_id"), py::arg("detect") = true,
               "Installs a conduit under an id above 0 and makes it the current one. detect (the\n"
               "default) also asks the hardware behind it which type it is, so that the capability\n"
               "questions and per-command time-outs follow it. The module keeps the conduit alive\n"
               "while it is installed. ValueError when the id is taken.");
    module.def("remove_conduit", &RemoveConduit, py::arg("conduit"), py::arg("conduit_id"),
               "Removes a conduit installed under that id; ValueError when it is not.");
    module.def("conduits", &InstalledByIdDict, "The installed conduits by id (leaving the Library forgets them all).");
    module.def("current_conduit", &CurrentConduit,
               "The conduit that commands with conduit_id 0 go through: the one installed last, None\n"
               "once it was removed.");
}

} // namespace TarnLinkPython
