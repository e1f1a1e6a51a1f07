/*
 * Defines the shared drawing state with its start values, before any project or view exists.
 */
#include "drawing/ProgramData.h"

std::string ApplicationFolder;

PropertyMap* ProjectPropertyMap = nullptr;

SymbolCollectionMap SymbolMap;

// The 10 is a minimum bucket count, not entries.
std::unordered_map<std::string, std::string> PropertyDisplayNames(10);

std::uint64_t SheetObjectIdGeneration = 1;
bool PrintScaleBar = false;
bool PanRedrawInProgress = false;
bool ExcludeRoomsFromPick = false;
int CableRouteMode = 0;
CSurfaceImage PageScreenImage;

UnknownXmlTagReport* UnknownXmlTags = nullptr;
