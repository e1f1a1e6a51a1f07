#pragma once

#include "engineering/SldSymbolRules.h"

// The program-wide state of engineering.

// The symbol rules of the run: empty until the library archive is read at start, refilled by a
// library rebuild.
extern CVoSldSymbolRules SymbolRules;
