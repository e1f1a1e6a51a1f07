#include "model/ProgramData.h"

#include "engineering/SldSymbolRules.h"

PartRecordMap* ProjectPartRecords = nullptr;
AssemblyMap* ProjectAssemblies = nullptr;
DefaultSetMap* ProjectDefaultSets = nullptr;
PropertyMap* ProjectPropertyMap = nullptr;

CVoSldSymbolRules SymbolRules;

SymbolCollectionMap SymbolMap;
