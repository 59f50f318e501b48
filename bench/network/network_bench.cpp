// Round trips through the device server against a minimal echo server of the
// same framing, on loopback: one request in flight per connection, 1 and 8
// connections, plain and TLS; the lock's cost on a single command and on a
// 64 KiB meta upload; requests per second; memory per connection. Prints a
// table and the ratios that docs/network.md quotes.
// Usage: tarnlink_net_bench CERTIFICATE_DIR [REQUESTS_PER_CONNECTION]
// CERTIFICATE_DIR holds ca.pem, server.pem and server.key for 127.0.0.1
// (scripts/bench-network.sh makes them).

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "echo_server.h"
#include "latency_sample.h"
#include "tarnlink/TarnLink.h"
#include "tarnlink/TarnNetwork.h"
#include "tarnlink/TarnVirtualDevice.h"

namespace NetBench {
namespace {

// The request of a host channel's mute: a packet of 9 bytes.
void FillMuteRequest(TarnLink::TarnCommandByteCode* code)
{
    const unsigned char packet[] = {0x0B, 0x0B, 0x00, 0x05, 0x40, 0x2F, 0x00, 0x00, 0x05};
    // Every measured request sends these same bytes.
    code->CopyByteCodePacketBuffer(packet, sizeof packet);
}

// A conduit whose Lock stays in the process, as before the lock reached the
// server: the baseline of the locked meta upload.
class LocalLockOnly : public TarnLink::TarnConduit {
public:
    // Forwards transmission and success notices to the wrapped conduit but keeps Lock and Unlock
    // local. Any lock taken during an upload therefore stays in this process, and the recursive
    // mutex lets a thread that holds it lock again.
    explicit LocalLockOnly(TarnLink::TarnConduit& inner) : inner_(inner) {}
    bool Transmit(const char* name, const TarnLink::TarnCommandByteCode& request,
                  TarnLink::TarnCommandByteCode* response, std::uint32_t timeoutMillisec) override
    {
        return inner_.Transmit(name, request, response, timeoutMillisec);
    }
    void CommandSucceeded(TarnLink::TarnCommand& command) override { inner_.CommandSucceeded(command); }
    void Lock() override { mutex_.lock(); }
    void Unlock() override { mutex_.unlock(); }

private:
    // Held by reference: the wrapped conduit must outlive this wrapper.
    TarnLink::TarnConduit& inner_;
    std::recursive_mutex mutex_;
};

// A server to measure against: the URL a TcpConduit connects to and the client options it needs
// (CA file, token).
struct Target {
    std::string url;
    TarnLink::Net::TcpConduitOptions options;
};

using Operation = std::function<bool(TarnLink::Net::TcpConduit&)>;

bool Single(TarnLink::Net::TcpConduit& conduit)
{
    TarnLink::TarnCommandByteCode request;
    FillMuteRequest(&request);
    TarnLink::TarnCommandByteCode response;
    // The result is whether the conduit reports the transmission as done; the response is
    // discarded.
    return conduit.Transmit("", request, &response, 0);
}

bool LockedSingle(TarnLink::Net::TcpConduit& conduit)
{
    // The lock brackets a single request, so the measured time is the command's plus whatever Lock
    // and Unlock cost on this conduit.
    conduit.Lock();
    const bool transmitted = Single(conduit);
    conduit.Unlock();
    return transmitted;
}

LatencySample RunConnection(const Target& target, const Operation& operation, int requests)
{
    // Each connection gets its own conduit, which lives only for this call, so concurrent
    // connections share no client state.
    TarnLink::Net::TcpConduit conduit(target.url, target.options);
    LatencySample sample;
    // Warm-up requests, a tenth plus one (2000 requests give 201), are sent uncounted with their
    // failures ignored, keeping connection setup and first-use costs out of the sample.
    for (int warmUp = 0; warmUp < requests / 10 + 1; ++warmUp) {
        operation(conduit);
    }
    for (int i = 0; i < requests; ++i) {
        const Clock::time_point start = Clock::now();
        // A failed request still records its time, so failures weigh in the percentiles and the
        // rate.
        if (!operation(conduit)) {
            ++sample.failures;
        }
        sample.microseconds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return sample;
}

LatencySample Measure(const Target& target, const Operation& operation, int connections, int requests)
{
    // One slot per connection, each written only by its own thread, so no lock is needed.
    std::vector<LatencySample> samples(static_cast<std::size_t>(connections));
    std::vector<std::thread> threads;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < connections; ++i) {
        // The lambda captures by reference; every referenced object outlives the threads because
        // all of them are joined below.
        threads.emplace_back(
            [&, i] { samples[static_cast<std::size_t>(i)] = RunConnection(target, operation, requests); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    LatencySample all;
    for (const LatencySample& sample : samples) {
        all.Add(sample);
    }
    // Wall time runs from before the first thread starts to after the last join. With 8
    // connections of 2000 requests, the rate is 16000 round trips over that span.
    all.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return all;
}

// One measurement of the table.
struct Scenario {
    const char* label;
    const Target* target;
    Operation operation;
    int connections;
    // One LatencySample per round, appended by MeasureInRounds.
    std::vector<LatencySample> runs;

    // The run whose p50 is the median of the runs.
    const LatencySample& Median()
    {
        // Sorts the runs in place by p50 and takes the middle one: with 5 rounds, index 2. Each
        // comparison sorts two copies inside Percentile. Needs at least one run.
        std::sort(runs.begin(), runs.end(), [](const LatencySample& left, const LatencySample& right) {
            return left.Percentile(50) < right.Percentile(50);
        });
        return runs[runs.size() / 2];
    }
};

// Every scenario once a round, rounds times: a change of load on a shared
// machine falls on all of them alike.
void MeasureInRounds(std::vector<Scenario>& scenarios, int rounds, int requests)
{
    for (int round = 0; round < rounds; ++round) {
        for (Scenario& scenario : scenarios) {
            scenario.runs.push_back(Measure(*scenario.target, scenario.operation, scenario.connections, requests));
        }
    }
}

// A 64 KiB table through the library, on one connection.
LatencySample MeasureUpload(TarnLink::TarnConduit& conduit, int uploads)
{
    // Routes Execute through this conduit as target 1; it is removed at the end so the next call
    // can install another conduit.
    TarnLink::TarnCommandFactory::InstallTargetConduit(&conduit, 1);
    const std::string table(64 * 1024, 'T');
    LatencySample sample;
    // Runs uploads plus a tenth plus one; the first uploads/10 + 1 are warm-up. With 105 uploads
    // there are 116 runs: i from 0 to 10 goes unrecorded and 105 are kept.
    for (int i = 0; i < uploads + uploads / 10 + 1; ++i) {
        TarnLink::TarnCommand upload("LutUpload");
        upload.SetParamByteStream("LutData", table.data(), table.size());
        // Only Execute lies inside the timed span; building the command and its 64 KiB parameter
        // does not.
        const Clock::time_point start = Clock::now();
        const bool done = TarnLink::TarnCommandFactory::Execute(upload);
        if (i > uploads / 10) {
            sample.failures += done ? 0 : 1;
            sample.microseconds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    TarnLink::TarnCommandFactory::RemoveTargetConduit(&conduit, 1);
    return sample;
}

// Resident memory of this process, in KiB (Linux).
double ResidentKiB()
{
    // The first two fields of statm are the total and resident sizes in pages; only the resident
    // one is kept. An unreadable file leaves it at 0.
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * 4.0;
}

// Memory that each of count open, used connections adds to this process
// (both ends of them: the server's and the client's).
double KiBPerConnection(const Target& target, int count)
{
    // Divides the growth in resident memory by count. Each conduit sends one request so its
    // connection is set up and used on both sides, and all of them stay open until the second
    // reading.
    const double before = ResidentKiB();
    std::vector<std::unique_ptr<TarnLink::Net::TcpConduit>> open;
    for (int i = 0; i < count; ++i) {
        open.push_back(std::make_unique<TarnLink::Net::TcpConduit>(target.url, target.options));
        Single(*open.back());
    }
    return (ResidentKiB() - before) / count;
}

void PrintRow(const char* label, const LatencySample& sample)
{
    // Columns are label, p50 and p99 in microseconds, requests per second, and failures; the
    // widths match the header line printed in Run.
    std::printf("%-44s %9.1f %9.1f %10.0f %6d\n", label, sample.Percentile(50), sample.Percentile(99),
                sample.RequestsPerSecond(), sample.failures);
}

void PrintRatio(const char* label, double ratio, const char* target)
{
    std::printf("%-60s %6.2fx  %s\n", label, ratio, target);
}

int Run(const std::string& directory, int requests)
{
    const std::string ca = directory + "/ca.pem";
    const std::string certificate = directory + "/server.pem";
    const std::string key = directory + "/server.key";
    // The same string goes into the TLS server's control token and the TLS client's options, so
    // those connections present the token the server expects.
    const std::string secret = "bench-secret";

    // The device logs every packet; a few hundred thousand fit in memory.
    TarnLink::TarnVirtualDevice device("StudioBox");
    TarnLink::Net::DeviceServerOptions plainOptions;
    // Port 0 lets each server take a free port, read back later with GetPort.
    plainOptions.listen.port = 0;
    // Leaves room for the 200 connections that KiBPerConnection holds open at once on one server.
    plainOptions.maxConnections = 300;
    TarnLink::Net::DeviceServer plainServer(device, plainOptions);
    plainServer.Start();
    // Starts from the plain options, so the TLS server keeps port 0 and the connection cap and
    // adds the certificate, key and control token.
    TarnLink::Net::DeviceServerOptions tlsOptions = plainOptions;
    tlsOptions.tls = {certificate, key, ""};
    tlsOptions.tokens = {{TarnLink::Net::Role::kControl, secret}};
    TarnLink::Net::DeviceServer tlsServer(device, tlsOptions);
    tlsServer.Start();
    // Empty paths give the plain-TCP echo server.
    EchoServer plainEcho("", "");
    EchoServer tlsEcho(certificate, key);

    auto url = [](const char* scheme, std::uint16_t port) {
        return std::string(scheme) + "127.0.0.1:" + std::to_string(port);
    };
    TarnLink::Net::TcpConduitOptions tlsClient;
    tlsClient.caFile = ca;
    TarnLink::Net::TcpConduitOptions tlsTokenClient = tlsClient;
    tlsTokenClient.token = secret;
    // Plain targets use default options; the TLS echo needs only the CA, and the TLS device server
    // needs the CA and the token.
    const Target echo{url("tcp://", plainEcho.Port()), {}};
    const Target echoTls{url("tls://", tlsEcho.Port()), tlsClient};
    const Target served{url("tcp://", plainServer.GetPort()), {}};
    const Target servedTls{url("tls://", tlsServer.GetPort()), tlsTokenClient};

    std::printf("%-44s %9s %9s %10s %6s\n", "round trip (us)", "p50", "p99", "req/s", "failed");
    Measure(echo, Single, 8, requests); // wakes the machine up; not counted
    std::vector<Scenario> scenarios{
        {"echo, plain, 1 connection", &echo, Single, 1, {}},
        {"echo, plain, 8 connections", &echo, Single, 8, {}},
        {"echo, TLS, 1 connection", &echoTls, Single, 1, {}},
        {"echo, TLS, 8 connections", &echoTls, Single, 8, {}},
        {"device server, plain, 1 connection", &served, Single, 1, {}},
        {"device server, plain, 8 connections", &served, Single, 8, {}},
        {"device server, TLS + token, 1 connection", &servedTls, Single, 1, {}},
        {"device server, TLS + token, 8 connections", &servedTls, Single, 8, {}},
        {"device server, locked command, 1 connection", &served, LockedSingle, 1, {}},
        {"device server, locked command, 8 connections", &served, LockedSingle, 8, {}},
    };
    constexpr int kRounds = 5;
    MeasureInRounds(scenarios, kRounds, requests);
    // Each row is the median run of its rounds chosen by p50, so that row's p99, rate and failures
    // come from the same run.
    for (Scenario& scenario : scenarios) {
        PrintRow(scenario.label, scenario.Median());
    }
    // The indices follow the order of the scenario table; the TLS echo with 8 connections (index
    // 3) is printed but enters no ratio.
    const LatencySample& echo1 = scenarios[0].Median();
    const LatencySample& echo8 = scenarios[1].Median();
    const LatencySample& echoTls1 = scenarios[2].Median();
    const LatencySample& served1 = scenarios[4].Median();
    const LatencySample& served8 = scenarios[5].Median();
    const LatencySample& servedTls1 = scenarios[6].Median();
    const LatencySample& servedTls8 = scenarios[7].Median();
    const LatencySample& locked1 = scenarios[8].Median();
    const LatencySample& locked8 = scenarios[9].Median();

    // One connection to the plain device server serves both upload measurements; only the wrapper
    // differs, in where Lock and Unlock go.
    TarnLink::Net::TcpConduit uploader(served.url);
    LocalLockOnly unlockedUploader(uploader);
    // 2000 requests give 105 uploads; the +5 keeps a few for small request counts, so 19 requests
    // or fewer still give 5.
    const int uploads = requests / 20 + 5;
    const LatencySample uploadUnlocked = MeasureUpload(unlockedUploader, uploads);
    const LatencySample uploadLocked = MeasureUpload(uploader, uploads);
    PrintRow("64 KiB meta upload, lock in the client only", uploadUnlocked);
    PrintRow("64 KiB meta upload, lock on the server", uploadLocked);

    std::printf("\nratios (p50 unless said)\n");
    // Device-server medians divided by echo medians; the target text is only printed, never
    // checked.
    PrintRatio("plain, 1 connection: device server / echo", served1.Percentile(50) / echo1.Percentile(50),
               "(target <= 1.5)");
    PrintRatio("plain, 8 connections: device server / echo", served8.Percentile(50) / echo8.Percentile(50),
               "(target <= 1.5)");
    PrintRatio("plain, 1 connection, p99: device server / echo", served1.Percentile(99) / echo1.Percentile(99), "");
    PrintRatio("plain, 8 connections, p99: device server / echo", served8.Percentile(99) / echo8.Percentile(99), "");
    // Compared with the plain echo, this ratio carries the cost of TLS and the token together.
    PrintRatio("TLS, 1 connection: device server / plain echo", servedTls1.Percentile(50) / echo1.Percentile(50),
               "(target <= 2)");
    PrintRatio("TLS, 8 connections: device server / plain echo", servedTls8.Percentile(50) / echo8.Percentile(50),
               "(target <= 2)");
    PrintRatio("TLS, 1 connection: device server / TLS echo", servedTls1.Percentile(50) / echoTls1.Percentile(50), "");
    PrintRatio("single command, 1 connection: locked / unlocked", locked1.Percentile(50) / served1.Percentile(50), "");
    PrintRatio("single command, 8 connections: locked / unlocked", locked8.Percentile(50) / served8.Percentile(50), "");
    PrintRatio("64 KiB meta upload: locked on the server / in the client",
               uploadLocked.Percentile(50) / uploadUnlocked.Percentile(50), "");

    constexpr int kMemoryConnections = 200;
    // Each KiBPerConnection call opens its own 200 conduits to one target and destroys them before
    // returning.
    std::printf("\nmemory per open connection, both ends (KiB): device server %.1f, TLS %.1f, echo %.1f\n",
                KiBPerConnection(served, kMemoryConnections), KiBPerConnection(servedTls, kMemoryConnections),
                KiBPerConnection(echo, kMemoryConnections));
    return 0;
}

} // namespace
} // namespace NetBench

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarnlink_net_bench CERTIFICATE_DIR [REQUESTS_PER_CONNECTION]\n");
        return 2;
    }
    // Defaults to 2000 requests per connection.
    const int requests = argc > 2 ? std::stoi(argv[2]) : 2000;
    // The library is initialized before Run and terminated after it, so every server, conduit and
    // command in Run lives within that span.
    if (!TarnLink::TarnCommandFactory::Initialize()) {
        std::fprintf(stderr, "TarnLink could not be initialized\n");
        return 1;
    }
    const int status = NetBench::Run(argv[1], requests);
    TarnLink::TarnCommandFactory::Terminate();
    return status;
}
