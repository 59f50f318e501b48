#ifndef TARNLINK_TARNSCOPEDCONDUIT_H
#define TARNLINK_TARNSCOPEDCONDUIT_H

/// @file TarnScopedConduit.h
/// A conduit's installation that ends with its scope, so that the library
/// never keeps a pointer to a conduit the host has destroyed.
///
/// @code
/// LoopbackConduit conduit;                           // declared first: outlives its installation
/// TarnLink::ScopedConduit installed(conduit, 1);     // installed under id 1 and current
/// TarnLink::TarnCommandFactory::Execute(command);
/// // leaving the scope removes the conduit; another one becomes current, or none
/// @endcode
///
/// Thread safety: making and destroying a ScopedConduit installs, removes and
/// overrides conduits, so it must not overlap an execution or another change
/// of the conduits (see TarnCommandFactory.h).

#include <cstdint>

#include "tarnlink/TarnCommandFactory.h"
#include "tarnlink/TarnHostInterfaces.h"

namespace TarnLink {

/// Installs a conduit for the lifetime of this object. Header-only.
class ScopedConduit {
public:
    /// Installs `conduit` under `conduitId` and makes it current (see
    /// TarnCommandFactory::InstallTargetConduit). When the id is already
    /// taken the table keeps its entry, IsInstalled() is false and the
    /// conduit is current all the same, until this object goes.
    ScopedConduit(TarnConduit& conduit, std::int32_t conduitId)
        : conduit_(conduit), conduitId_(conduitId),
          installed_(TarnCommandFactory::InstallTargetConduit(&conduit, conduitId))
    {
    }
    ScopedConduit(const ScopedConduit&) = delete;
    ScopedConduit& operator=(const ScopedConduit&) = delete;

    /// When the conduit is current, first makes the installed conduit with
    /// the lowest id that is not this one current (OverrideConduit, which
    /// detects the hardware behind it); then removes the conduit's own
    /// entry, which leaves no conduit current when there is no other. An
    /// execution afterwards goes through the other conduit, or fails (false,
    /// the command's status untouched) when none is left. Never throws.
    ~ScopedConduit()
    {
        try {
            TarnConduit* other = AnotherConduit();
            if (TarnCommandFactory::GetConduit() == &conduit_ && (other != nullptr || !installed_)) {
                TarnCommandFactory::OverrideConduit(other);
            }
            if (installed_) {
                TarnCommandFactory::RemoveTargetConduit(&conduit_, conduitId_);
            }
        } catch (...) {
            // Nothing is left to undo: a destructor must not throw.
        }
    }

    /// True when the conduit got its own entry under its id.
    bool IsInstalled() const { return installed_; }
    /// The id given to the constructor.
    std::int32_t ConduitId() const { return conduitId_; }

private:
    // The installed conduit with the lowest id other than this one; null when none.
    TarnConduit* AnotherConduit() const
    {
        const std::int32_t count = TarnCommandFactory::GetConduitListSize();
        for (int n = 1; n <= count; ++n) {
            std::int32_t id = 0;
            TarnConduit* candidate = TarnCommandFactory::GetNthConduit(n, &id);
            if (candidate != nullptr && candidate != &conduit_) {
                return candidate;
            }
        }
        return nullptr;
    }

    TarnConduit& conduit_;
    std::int32_t conduitId_;
    bool installed_;
};

} // namespace TarnLink

#endif
