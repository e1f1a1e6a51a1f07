/*
 * Gives the model's program-wide state its storage and the values it has before any project or
 * library is loaded.
 */
#include "model/ProgramData.h"

#include "model/Equipment.h"

PartRecordMap* ProjectPartRecords = nullptr;
AssemblyMap* ProjectAssemblies = nullptr;
DefaultSetMap* ProjectDefaultSets = nullptr;

int DeviceTypePassDepth = 0;
std::uint64_t DeviceTypeGeneration = 1;
ModelEditTick ModelEditClock = 1;
ModelEditTick AssemblyEditTick = 1;
std::uint64_t IndexedNameGeneration = 1;

std::map<std::string, std::string> PropertyGridRules;
CStringArray PropertyGridDefines;

std::unordered_map<std::string, std::int32_t> NextDeviceNumbers;

bool OfflineMode = false;
bool AutoExtendCableChannels = false;

PartRecordMap PartsCatalogMap;

CVoSldSymbolRules SymbolRules;

std::string CompanionProgramFolder1;
std::string CompanionProgramFolder2;

// Assembly IDs run from 0 to 65535, so -1 can only mean that no assembly is chosen.
int AssemblyToAdd = -1;
