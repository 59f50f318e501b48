// A lower layer reaching a public header of a higher one, and a public header
// the check has no layer for.
#include "tarnlink/TarnCommand.h"
#include "tarnlink/TarnUnplaced.h"
