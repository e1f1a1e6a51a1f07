/*
 * Holds the single definition of the symbol rules shared program-wide.
 */
#include "engineering/ProgramData.h"

CVoSldSymbolRules SymbolRules;
