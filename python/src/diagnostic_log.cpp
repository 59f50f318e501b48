// The library's diagnostics as records of the logger "tarnlink", one record a
// line: errors at WARNING, progress and compile trace at DEBUG.

#include <pybind11/pybind11.h>

#include <algorithm>
#include <string_view>

#include "bindings.h"
#include "blocking_call.h"
#include "tarnlink/TarnCommandFactory.h"

namespace py = pybind11;

namespace TarnLinkPython {
namespace {

constexpr char kLoggerName[] = "tarnlink";
constexpr char kPlainFormat[] = "%s";
constexpr char kUndecodable[] = "replace";

// Never destroyed: the library may write a message while the interpreter exits.
py::object* logger = nullptr;

int LevelOf(TarnLink::TarnDiagnosticClass messageClass)
{
    constexpr int kDebug = 10;
    constexpr int kWarning = 30;
    return messageClass == TarnLink::TarnDiagnosticClass::Unconditional ? kWarning : kDebug;
}

void LogLines(TarnLink::TarnDiagnosticClass messageClass, std::string_view text)
{
    const int level = LevelOf(messageClass);
    if (!logger->attr("isEnabledFor")(level).cast<bool>()) {
        return;
    }
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        if (!line.empty()) {
            const py::str decoded =
                py::reinterpret_steal<py::str>(PyUnicode_DecodeUTF8(line.data(), line.size(), kUndecodable));
            logger->attr("log")(level, kPlainFormat, decoded);
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

void ToLogger(TarnLink::TarnDiagnosticClass messageClass, const char* text, std::size_t length, void* /*user*/)
{
    if (InterpreterFinalizing()) {
        return;
    }
    py::gil_scoped_acquire gil;
    try {
        LogLines(messageClass, std::string_view(text, length));
    } catch (py::error_already_set& error) {
        error.discard_as_unraisable(kLoggerName);
    } catch (const std::exception&) {
        // A sink must not throw; the message is lost.
    }
}

} // namespace

void BindDiagnosticLog(py::module_& /*module*/)
{
    logger = new py::object(py::module_::import("logging").attr("getLogger")(kLoggerName));
    TarnLink::TarnCommandFactory::SetDiagnosticSink(&ToLogger, nullptr);
}

} // namespace TarnLinkPython
