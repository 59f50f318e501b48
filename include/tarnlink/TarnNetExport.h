#ifndef TARNLINK_TARNNETEXPORT_H
#define TARNLINK_TARNNETEXPORT_H

// TARNLINK_NET_API, with the library's other export macros, is defined in
// TarnExport.h. This header stays for hosts that include it by name.
#include "tarnlink/TarnExport.h"

#endif
