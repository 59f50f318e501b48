#include "blocking_call.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

// How often the waiting main thread runs Python's signal handlers.
constexpr std::chrono::milliseconds kSignalSlice{50};
constexpr std::chrono::microseconds kSpinTime{100};
constexpr char kNegativeTimeout[] = "a timeout is a number of seconds, 0 or more";

struct Job {
    std::function<void(const std::atomic<bool>&)> work;
    std::atomic<bool> abandoned{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> doneSoon{false}; // done, readable without the mutex
    std::exception_ptr error;

    void Run()
    {
        try {
            work(abandoned);
        } catch (...) {
            error = std::current_exception();
        }
        // The work's captures go here, with the helper, not with a caller that
        // may have left.
        work = nullptr;
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
        doneSoon = true;
        finished.notify_all();
    }
};

// Most work takes microseconds: a waiting thread looks for a while before it
// sleeps, since waking a sleeping thread costs more than the work.
template <class Ready>
bool SpinUntil(Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// A helper thread that runs one job after another. Helpers are detached and
// never destroyed: an abandoned job may still run when the process exits.
class Helper {
public:
    void Post(std::shared_ptr<Job> job)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        job_ = std::move(job);
        posted = true;
        posted_.notify_one();
    }

    void Serve();

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::shared_ptr<Job> job_;
    std::atomic<bool> posted{false};
};

struct Helpers {
    std::mutex mutex;
    std::vector<Helper*> idle;
};

Helpers& Pool()
{
    static auto& pool = *new Helpers();
    return pool;
}

void Helper::Serve()
{
    for (;;) {
        std::shared_ptr<Job> job;
        SpinUntil([this] { return posted.load(); });
        {
            std::unique_lock<std::mutex> lock(mutex_);
            posted_.wait(lock, [this] { return job_ != nullptr; });
            job = std::move(job_);
            posted = false;
        }
        job->Run();
        job.reset();
        const std::lock_guard<std::mutex> lock(Pool().mutex);
        Pool().idle.push_back(this);
    }
}

Helper& IdleHelper()
{
    {
        const std::lock_guard<std::mutex> lock(Pool().mutex);
        if (!Pool().idle.empty()) {
            Helper* helper = Pool().idle.back();
            Pool().idle.pop_back();
            return *helper;
        }
    }
    auto* helper = new Helper();
    std::thread([helper] { helper->Serve(); }).detach();
    return *helper;
}

bool OnMainThread()
{
    static const unsigned long mainThread =
        py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
    return PyThread_get_thread_ident() == mainThread;
}

// Waits for the job, running signal handlers between slices; true when done.
bool AwaitJob(Job& job, Deadline deadline)
{
    {
        py::gil_scoped_release released;
        if (SpinUntil([&job] { return job.doneSoon.load(); })) {
            return true;
        }
    }
    while (std::chrono::steady_clock::now() < deadline) {
        {
            py::gil_scoped_release released;
            std::unique_lock<std::mutex> lock(job.mutex);
            if (job.finished.wait_for(lock, kSignalSlice, [&job] { return job.done; })) {
                return true;
            }
        }
        if (PyErr_CheckSignals() != 0) {
            throw py::error_already_set();
        }
    }
    return false;
}

} // namespace

void RetakeGil(PyThreadState* state)
{
    // A thread other than the main one that takes the GIL while the
    // interpreter exits is ended inside Python, unwinding through the
    // library; it waits for the process's end instead.
    while (InterpreterFinalizing()) {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
    PyEval_RestoreThread(state);
}

Deadline DeadlineAfter(std::optional<double> seconds)
{
    if (!seconds) {
        return Deadline::max();
    }
    if (!(*seconds >= 0)) {
        throw py::value_error(kNegativeTimeout);
    }
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(*seconds));
}

bool InterpreterFinalizing() { return _Py_IsFinalizing() != 0; }

std::shared_ptr<const py::object> KeepAlive(py::object object)
{
    return std::shared_ptr<const py::object>(new py::object(std::move(object)), [](const py::object* kept) {
        if (InterpreterFinalizing()) {
            return;
        }
        py::gil_scoped_acquire gil;
        delete kept;
    });
}

bool RunBlockingUntil(std::function<void(const std::atomic<bool>& abandoned)> work, Deadline deadline)
{
    if (!OnMainThread()) {
        static const std::atomic<bool> kWaited{false};
        WithoutGil([&work] { work(kWaited); });
        return true;
    }
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    IdleHelper().Post(job);
    bool done = false;
    try {
        done = AwaitJob(*job, deadline);
    } catch (...) {
        job->abandoned = true;
        throw;
    }
    if (!done) {
        job->abandoned = true;
        return false;
    }
    if (job->error) {
        std::rethrow_exception(job->error);
    }
    return true;
}

void RunBlocking(std::function<void(const std::atomic<bool>& abandoned)> work)
{
    RunBlockingUntil(std::move(work), Deadline::max());
}

} // namespace TarnLinkPython
