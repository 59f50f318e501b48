// tarnlink.TcpConduit and tarnlink.DeviceServer: devices over TCP, from the
// network library. Built only when that library is.

#include <pybind11/stl.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bindings.h"
#include "command_error.h"
#include "int_argument.h"
#include "interpreter_exit.h"
#include "library_access.h"
#include "path_argument.h"
#include "tarnlink/TarnNetwork.h"

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

using TarnLink::Net::DeviceServer;
using TarnLink::Net::TcpConduit;

// Message texts and argument names for errors; each "What" name is the argument that the
// conversion helpers put into their TypeError or ValueError.
constexpr char kServedDevice[] = "a device served by a tarnlink.DeviceServer";
constexpr char kPortWhat[] = "port";
constexpr char kTakesConduit[] = "DeviceServer() takes a tarnlink.Conduit, not ";
constexpr char kStopTimedOut[] = "the served device did not finish answering its packet in time";
constexpr char kHostWhat[] = "host";
constexpr char kUrlWhat[] = "url";
constexpr char kTokenWhat[] = "token";
constexpr char kCaFileWhat[] = "ca_file";
constexpr char kCertificateFileWhat[] = "certificate_file";
constexpr char kKeyFileWhat[] = "key_file";
constexpr char kClientCaFileWhat[] = "client_ca_file";
constexpr char kTokenFileWhat[] = "token_file";

// An optional path argument: None is no file (the empty path the options take).
std::string OptionalPath(const py::object& value, const char* what)
{
    // Only None gives the empty path; any other value goes through PathOf, so a str, bytes or
    // os.PathLike is accepted and a NUL raises ValueError.
    return value.is_none() ? std::string() : PathOf(value, what);
}

// The device as its server sees it: packets reach it only while the library
// is loaded (a virtual device reads the dictionary), and the library is not
// unloaded while one does. Otherwise the server answers a transmit failure.
class GatedDevice : public TarnLink::TarnConduit {
public:
    // Holds a reference only: the Serving that owns this gate also holds the Python device object,
    // which keeps the referenced conduit alive.
    explicit GatedDevice(TarnLink::TarnConduit& device) : device_(device) {}

    bool Transmit(const char* commandName, const TarnLink::TarnCommandByteCode& request,
                  TarnLink::TarnCommandByteCode* response, std::uint32_t timeoutMillisec) override
    {
        // Starts as failure so that a runtime_error thrown by the scope or the device leaves false
        // as the result.
        bool transmitted = false;
        try {
            // The scope is built inside the try so that its constructor throwing lands in the
            // catch below; it ends before the error report that follows.
            LibraryScope scope(Access::kExchange, !InsideLibrary(), kNeverAbandoned);
            transmitted = device_.Transmit(commandName, request, response, timeoutMillisec);
        } catch (const std::runtime_error&) {
            // Not loaded, or being unloaded: a transmit failure.
        }
        // Runs on both paths, after the scope has ended: a callback error left behind by the
        // device is handed to ReportUnraisable under kServedDevice, and the server sees only the
        // boolean.
        ReportUnraisable(TakeCallbackError(), kServedDevice);
        return transmitted;
    }
    // These three forward straight to the device without taking a library scope; only Transmit is
    // gated.
    void CommandSucceeded(TarnLink::TarnCommand& command) override { device_.CommandSucceeded(command); }
    void Lock() override { device_.Lock(); }
    void Unlock() override { device_.Unlock(); }

private:
    TarnLink::TarnConduit& device_;
};

// A server with what it serves: whoever holds the server (an abandoned
// stop, too) holds the device. Destroyed in reverse order: the server stops
// before the gate and the device go.
struct Serving {
    // Members are built in declaration order: device first, then gate around the conduit, then
    // server over the gate, so the server is constructed only once what it refers to exists.
    Serving(const py::object& deviceObject, TarnLink::TarnConduit& conduit,
            const TarnLink::Net::DeviceServerOptions& options)
        : device(KeepAlive(deviceObject)), gate(conduit), server(gate, options)
    {
    }

    // Holds the Python object whose C++ conduit the gate refers to, so that the conduit lives at
    // least as long as this Serving.
    std::shared_ptr<const py::object> device;
    // Declared before server: the server keeps a reference to the gate, and the reverse
    // destruction order destroys the server first.
    GatedDevice gate;
    DeviceServer server;
};

// The servers alive, stopped before the interpreter exits. Never destroyed.
struct LiveServers {
    // Guards servers; taken by the DeviceServer constructor when it registers and by
    // StopServersAtExit when it takes the list.
    std::mutex mutex;
    // Weak pointers, so that this list never keeps a server alive; one whose Python object is gone
    // is skipped at exit.
    std::vector<std::weak_ptr<Serving>> servers;
};
// Allocated with new and never freed, so no static destructor runs on it and StopServersAtExit can
// use it whenever the exit hook runs.
LiveServers& liveServers = *new LiveServers();

// Servers that did not stop at exit: kept, so that no destructor waits for them.
auto& strandedServers = *new std::vector<std::shared_ptr<Serving>>();

// The Python DeviceServer object; its serving may also be held by a stop still waiting and by
// strandedServers, so the server can outlive this object.
struct ServedDevice {
    std::shared_ptr<Serving> serving;

    // Stopping a server waits for the packet its device is answering; a
    // Python device needs the GIL for that answer.
    ~ServedDevice()
    {
        // If this reset drops the last owner, destroying Serving stops the server and waits for a
        // packet whose Python device needs the GIL; holding the GIL here would make that wait
        // block for ever.
        py::gil_scoped_release released;
        serving.reset();
    }
};

// TimeoutError when the device is still answering a packet at the deadline;
// the server then stops once that answer is done.
void StopServer(const std::shared_ptr<Serving>& serving, std::optional<double> timeout)
{
    // The lambda captures the shared_ptr by value, so a wait that gives up at the deadline still
    // leaves Serving alive until Stop returns in the background; the atomic flag is not used.
    if (!RunBlockingUntil([serving](const std::atomic<bool>&) { serving->server.Stop(); }, DeadlineAfter(timeout))) {
        // The Python error is set first and error_already_set carries it, so pybind11 raises this
        // TimeoutError as it is.
        PyErr_SetString(PyExc_TimeoutError, kStopTimedOut);
        throw py::error_already_set();
    }
}

// Registered through AtInterpreterExit in BindNetwork; stops every server still running before the
// interpreter goes away.
void StopServersAtExit()
{
    // Strong references are gathered under the lock and the list is cleared, so the slow Stop
    // calls below run without holding the mutex.
    std::vector<std::shared_ptr<Serving>> running;
    {
        const std::lock_guard<std::mutex> lock(liveServers.mutex);
        for (const std::weak_ptr<Serving>& serving : liveServers.servers) {
            if (auto alive = serving.lock()) {
                running.push_back(std::move(alive));
            }
        }
        liveServers.servers.clear();
    }
    // One deadline shared by all servers: the whole exit waits at most kExitWaitSeconds, not that
    // much per server.
    const Deadline deadline = DeadlineAfter(kExitWaitSeconds);
    for (const std::shared_ptr<Serving>& serving : running) {
        if (!RunBlockingUntil([serving](const std::atomic<bool>&) { serving->server.Stop(); }, deadline)) {
            // A server that missed the deadline stays referenced for ever, so no Serving
            // destructor runs that would wait again for its Stop.
            strandedServers.push_back(serving);
        }
    }
}

// The port goes through IntArgument as a uint16_t, with "port" as the name in its error messages.
std::uint16_t PortOf(const py::handle& port) { return IntArgument<std::uint16_t>(port, kPortWhat); }

// Registered as the conduit error reader: gives the TcpConduit's last error, and an empty string
// for any other kind of conduit.
std::string LastErrorOf(TarnLink::TarnConduit& conduit)
{
    auto* tcp = dynamic_cast<TcpConduit*>(&conduit);
    return tcp != nullptr ? tcp->GetLastError() : std::string();
}

// Members wait for locks that a thread answering a packet through Python may
// hold: they run without the GIL.
using Release = py::call_guard<py::gil_scoped_release>;

// Registers TcpConduit with TarnConduit as its base, so a TcpConduit passes where a
// tarnlink.Conduit is taken, such as install_conduit or DeviceServer.
void BindTcpConduit(py::module_& module)
{
    py::class_<TcpConduit, TarnLink::TarnConduit>(module, "TcpConduit", R"(A conduit to a device served over TCP.

    box = tarnlink.TcpConduit("tcp://127.0.0.1:7300")
    tarnlink.install_conduit(box, 1)

It connects on the first packet and keeps the connection; after a failure the next
packet connects afresh. A command that gets no answer fails with kTLTimeOut, one whose
connection fails with kTLTransmitFailure; last_error says why.)")
        .def(py::init([](const std::string& url, const std::string& token, const py::object& caFile,
                         const py::object& certificateFile, const py::object& keyFile) {
                 // The URL and token are refused when they hold a NUL; each None path becomes the
                 // empty string that the options take as no file.
                 return std::make_unique<TcpConduit>(
                     WithoutNul(url, kUrlWhat),
                     TarnLink::Net::TcpConduitOptions{WithoutNul(token, kTokenWhat), OptionalPath(caFile, kCaFileWhat),
                                                      OptionalPath(certificateFile, kCertificateFileWhat),
                                                      OptionalPath(keyFile, kKeyFileWhat)});
             }),
             py::arg("url"), py::kw_only(), py::arg("token") = "", py::arg("ca_file") = py::none(),
             py::arg("certificate_file") = py::none(), py::arg("key_file") = py::none(),
             "url is 'tcp://HOST:PORT' or 'tls://HOST:PORT' (ValueError for anything else); token proves a "
             "server's token; for tls://, ca_file checks the server (None: the system's CAs) and "
             "certificate_file and key_file answer a server that asks for a client certificate.")
        .def(py::init([](const std::string& host, const py::handle& port) {
                 // The host and port form, with no TLS options and no token; the port must fit a
                 // uint16_t.
                 return std::make_unique<TcpConduit>(WithoutNul(host, kHostWhat), PortOf(port));
             }),
             py::arg("host"), py::arg("port"))
        .def_property_readonly(
            "address", py::cpp_function([](const TcpConduit& self) { return self.GetAddress().ToUrl(); }, Release()),
            "'tcp://HOST:PORT'.")
        .def_property("default_timeout_ms", py::cpp_function(&TcpConduit::GetDefaultTimeout, Release()),
                      py::cpp_function(&TcpConduit::SetDefaultTimeout, Release()),
                      "The time-out of an exchange given 0 (5000 at first; 0 restores that).")
        .def("set_verbose", &TcpConduit::SetVerbose, py::arg("verbose"), Release(),
             "Writes each failure to the process's standard output too.")
        .def_property_readonly("is_connected", py::cpp_function(&TcpConduit::IsConnected, Release()),
                               "True while a connection is open.")
        .def("disconnect", &TcpConduit::Disconnect, Release(), "Closes the connection.")
        .def_property_readonly("last_error", py::cpp_function(&TcpConduit::GetLastError, Release()),
                               "Why the last exchange failed; empty after a success.");
}

// The library check runs while the GIL is held, so its Python error is raised directly; Start then
// runs without the GIL, and any exception it throws is translated after the release ends and the
// GIL is taken back.
void Start(ServedDevice& served)
{
    RequireLoadedLibrary();
    py::gil_scoped_release released;
    served.serving->server.Start();
}

// Registers DeviceServer over ServedDevice; each instance registers its Serving in liveServers so
// that the exit hook can stop it.
void BindDeviceServer(py::module_& module)
{
    py::class_<ServedDevice>(module, "DeviceServer", R"(Offers a conduit (a VirtualDevice, say) to TCP connections.

    with tarnlink.DeviceServer(tarnlink.VirtualDevice(), port=0) as server:
        box = tarnlink.TcpConduit("127.0.0.1", server.port)

It listens on the loopback address unless told otherwise and answers each packet
through the device, one at a time, on threads of its own; the Library must be open.
The device is kept alive as long as the server.)")
        .def(py::init([](const py::object& device, const std::string& host, const py::handle& port,
                         const py::object& certificateFile, const py::object& keyFile, const py::object& clientCaFile,
                         const py::object& tokenFile, bool insecure) {
                 TarnLink::Net::DeviceServerOptions options;
                 options.listen.host = WithoutNul(host, kHostWhat);
                 options.listen.port = PortOf(port);
                 // Checked before the cast below, so a wrong argument gives a TypeError naming its
                 // type instead of a bare cast failure.
                 if (!py::isinstance<TarnLink::TarnConduit>(device)) {
                     throw py::type_error(kTakesConduit + py::type::of(device).attr("__name__").cast<std::string>());
                 }
                 options.tls = {OptionalPath(certificateFile, kCertificateFileWhat),
                                OptionalPath(keyFile, kKeyFileWhat), OptionalPath(clientCaFile, kClientCaFileWhat)};
                 // The token file is read only when a path was given; with None, options.tokens
                 // stays as the default.
                 const std::string tokens = OptionalPath(tokenFile, kTokenFileWhat);
                 if (!tokens.empty()) {
                     options.tokens = TarnLink::Net::ReadTokenFile(tokens);
                 }
                 options.insecure = insecure;
                 auto served = std::make_unique<ServedDevice>();
                 // The device object goes into Serving as a keep-alive reference and also as the
                 // conduit reference that the gate wraps.
                 served->serving = std::make_shared<Serving>(device, device.cast<TarnLink::TarnConduit&>(), options);
                 // The lock covers only the registration; the Serving is built beforehand, outside
                 // the mutex.
                 const std::lock_guard<std::mutex> lock(liveServers.mutex);
                 liveServers.servers.push_back(served->serving);
                 return served;
             }),
             py::arg("device"), py::kw_only(), py::arg("host") = "127.0.0.1",
             py::arg("port") = TarnLink::Net::kDefaultPort, py::arg("certificate_file") = py::none(),
             py::arg("key_file") = py::none(), py::arg("client_ca_file") = py::none(),
             py::arg("token_file") = py::none(), py::arg("insecure") = false)
        .def("start", &Start,
             "Starts serving; RuntimeError when the address cannot be bound or the Library is\nnot open.")
        .def(
            "stop", [](ServedDevice& self, std::optional<double> timeout) { StopServer(self.serving, timeout); },
            py::arg("timeout") = py::none(),
            "Closes the listener and every connection, waiting for the packet the device is\n"
            "answering: at most timeout seconds (None: as long as it takes), then TimeoutError and\n"
            "the server stops once that answer is done. Ctrl+C interrupts the wait.")
        .def_property_readonly(
            "is_running",
            py::cpp_function([](const ServedDevice& self) { return self.serving->server.IsRunning(); }, Release()),
            "True while serving.")
        .def_property_readonly(
            "port",
            py::cpp_function([](const ServedDevice& self) { return self.serving->server.GetPort(); }, Release()),
            "The port listened on (the one chosen for port=0); 0 when not running.")
        .def_property_readonly(
            "connection_count",
            py::cpp_function([](const ServedDevice& self) { return self.serving->server.GetConnectionCount(); },
                             Release()),
            "The open connections.")
        .def(
            "__enter__",
            [](py::object self) {
                // Takes the Python object rather than ServedDevice&, so that "with ... as server"
                // binds the same object and not a new wrapper.
                Start(self.cast<ServedDevice&>());
                return self;
            },
            "Starts serving.")
        .def(
            "__exit__", [](ServedDevice& self, const py::args&) { StopServer(self.serving, std::nullopt); },
            "Stops serving.");
}

} // namespace

// Binds both classes, then registers the last-error reader used for TcpConduit failures and the
// exit hook that stops servers still running.
void BindNetwork(py::module_& module)
{
    BindTcpConduit(module);
    BindDeviceServer(module);
    RegisterConduitErrorReader(&LastErrorOf);
    AtInterpreterExit(&StopServersAtExit);
}

} // namespace TarnLinkPython
