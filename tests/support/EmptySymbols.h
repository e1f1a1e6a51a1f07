#pragma once

#include "drawing/ProgramData.h"
#include "model/ProgramData.h"

// The program-wide symbol cache and symbol rules, empty while the object lives and emptied again
// when it goes, so that no test sees another's symbols.
class ScopedEmptySymbols {
public:
    ScopedEmptySymbols() { Clear(); }
    ~ScopedEmptySymbols() { Clear(); }
    ScopedEmptySymbols(const ScopedEmptySymbols&) = delete;
    ScopedEmptySymbols& operator=(const ScopedEmptySymbols&) = delete;

private:
    static void Clear()
    {
        SymbolMap.clear();
        SymbolRules.RemoveAll();
    }
};
