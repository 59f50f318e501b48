#ifndef TARNLINK_TARNLINK_H
#define TARNLINK_TARNLINK_H

/// @file TarnLink.h
/// The whole public interface of the library (not the virtual device's or
/// the network library's); each header says which of its operations may run
/// on several threads at once, and gives an example.
///
/// @code
/// #include "tarnlink/TarnLink.h"
/// @endcode

#include "tarnlink/TarnBasicConduit.h"
#include "tarnlink/TarnCommand.h"
#include "tarnlink/TarnCommandByteCode.h"
#include "tarnlink/TarnCommandFactory.h"
#include "tarnlink/TarnDiagnostics.h"
#include "tarnlink/TarnDictionary.h"
#include "tarnlink/TarnHWCaps.h"
#include "tarnlink/TarnHWCapsQueries.h"
#include "tarnlink/TarnLimits.h"
#include "tarnlink/TarnHostInterfaces.h"
#include "tarnlink/TarnScopedConduit.h"
#include "tarnlink/TarnScopedListener.h"

#endif
