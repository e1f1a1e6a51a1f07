#include "model/ProgramData.h"

#include "engineering/SldSymbolRules.h"

PartRecordMap* ProjectPartRecords = nullptr;
AssemblyMap* ProjectAssemblies = nullptr;
DefaultSetMap* ProjectDefaultSets = nullptr;
PropertyMap* ProjectPropertyMap = nullptr;

CVoSldSymbolRules SymbolRules;

SymbolCollectionMap SymbolMap;

std::map<std::string, std::string> PropertyGridRules;
CStringArray PropertyGridDefines;
