#ifndef TARNLINK_TARNSCOPEDLISTENER_H
#define TARNLINK_TARNSCOPEDLISTENER_H

/// @file TarnScopedListener.h
/// A listener's installation that ends with its scope.
///
/// @code
/// CountingListener counter;                      // a TarnExecutionListener, declared first
/// TarnLink::ScopedListener listening(counter);   // installed
/// TarnLink::TarnCommandFactory::Execute(command);
/// // leaving the scope removes it
/// @endcode
///
/// Thread safety: making and destroying a ScopedListener installs and removes
/// a listener, so it must not overlap an execution (see TarnCommandFactory.h).

#include "tarnlink/TarnCommandFactory.h"
#include "tarnlink/TarnHostInterfaces.h"

namespace TarnLink {

/// Installs one listener for the lifetime of this object. A class that is
/// listener of several kinds picks the kind by the reference it hands in,
/// e.g. `ScopedListener(static_cast<TarnCompileListener&>(both))`; one
/// ScopedListener per kind installs it as each. Header-only.
class ScopedListener {
public:
    /// Installs a compile listener (TarnCommandFactory::InstallTarnCompileListener).
    explicit ScopedListener(TarnCompileListener& listener)
        : compile_(&listener), installed_(TarnCommandFactory::InstallTarnCompileListener(&listener))
    {
    }
    /// Installs a transmit listener, in the order of its priority.
    explicit ScopedListener(TarnTransmitListener& listener)
        : transmit_(&listener), installed_(TarnCommandFactory::InstallTarnTransmitListener(&listener))
    {
    }
    /// Installs an execution listener.
    explicit ScopedListener(TarnExecutionListener& listener)
        : execution_(&listener), installed_(TarnCommandFactory::InstallTarnExecutionListener(&listener))
    {
    }
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

    /// Removes the listener when this object installed it; a listener that
    /// was installed already stays installed.
    ~ScopedListener()
    {
        if (!installed_) {
            return;
        }
        if (compile_ != nullptr) {
            TarnCommandFactory::RemoveTarnCompileListener(compile_);
        } else if (transmit_ != nullptr) {
            TarnCommandFactory::RemoveTarnTransmitListener(transmit_);
        } else {
            TarnCommandFactory::RemoveTarnExecutionListener(execution_);
        }
    }

    /// False when the listener was installed already, so this object leaves
    /// it to whoever installed it.
    bool IsInstalled() const { return installed_; }

private:
    TarnCompileListener* compile_ = nullptr;
    TarnTransmitListener* transmit_ = nullptr;
    TarnExecutionListener* execution_ = nullptr;
    bool installed_;
};

} // namespace TarnLink

#endif
