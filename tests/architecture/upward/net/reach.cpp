// A satellite that reaches into the library past what it is allowed.
#include "wire/upward.h"
