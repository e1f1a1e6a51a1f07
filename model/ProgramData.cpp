#include "model/ProgramData.h"

#include "drawing/Geometry.h"
#include "engineering/SldSymbolRules.h"

PartRecordMap* ProjectPartRecords = nullptr;
AssemblyMap* ProjectAssemblies = nullptr;
DefaultSetMap* ProjectDefaultSets = nullptr;
PropertyMap* ProjectPropertyMap = nullptr;

CVoSldSymbolRules SymbolRules;

SymbolCollectionMap SymbolMap;

std::map<std::string, std::string> PropertyGridRules;
CStringArray PropertyGridDefines;

extern const CPen CablePen(PS_SOLID, CablePenWidth, CablePenColor);
extern const CPen RoomPen(PS_SOLID, RoomPenWidth, RoomPenColor);
extern const CPen ChannelPen(PS_SOLID, ChannelPenWidth, ChannelPenColor);
extern const CBrush ChannelBrush = CBrush::Solid(ChannelBrushColor);
extern const CBrush WhiteBrush = CBrush::Solid(RGB(255, 255, 255));
extern const CPen WhitePen(PS_SOLID, 1, RGB(255, 255, 255));
