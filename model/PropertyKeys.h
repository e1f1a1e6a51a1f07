/*
 * Turns two macro lists of names into compile-time string constants in namespace Key, so that
 * other code refers to a property by identifier and the compiler catches a misspelling. Each list
 * takes a macro X and applies it to its rows; the expansion at the end uses only the name, while
 * the string id beside it is there for code that passes an X of its own. The constants share one
 * type that views the literal's characters and becomes a std::string where one is needed. The
 * joining operators and the deleted Format overload settle how that type behaves where a literal
 * or a std::string used to stand.
 */
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "resources/StringIds.h"

// The property keys the model stores, each spelled once. Keys are written into project files
// and library archives as they stand here, so a spelling never changes. A key that lists, rows
// and exports show has its display name's string id; the others are shown as themselves.
#define PLANTORA_DISPLAYED_PROPERTY_KEYS(X)                                                   \
    X(DeviceType, IDS_PROP_DEVICE_TYPE)                                                       \
    X(DeviceName, IDS_PROP_DEVICE_NAME)                                                       \
    X(DeviceGroup, IDS_PROP_DEVICE_GROUP)                                                     \
    X(Description, IDS_PROP_DESCRIPTION)                                                      \
    X(Manufacturer, IDS_PROP_MANUFACTURER)                                                    \
    X(Prefix, IDS_PROP_PREFIX)                                                                \
    X(Width, IDS_PROP_WIDTH)                                                                  \
    X(Length, IDS_PROP_LENGTH)                                                                \
    X(LengthAdditional, IDS_PROP_LENGTH_ADDITIONAL)                                           \
    X(LengthVirtual, IDS_PROP_LENGTH_VIRTUAL)                                                 \
    X(LengthTotal, IDS_PROP_LENGTH_TOTAL)                                                     \
    X(InnerWidth, IDS_PROP_INNER_WIDTH)                                                       \
    X(InnerWidth1, IDS_PROP_INNER_WIDTH1)                                                     \
    X(InnerWidth2, IDS_PROP_INNER_WIDTH2)                                                     \
    X(InnerWidth3, IDS_PROP_INNER_WIDTH3)                                                     \
    X(Height, IDS_PROP_HEIGHT)                                                                \
    X(InnerHeight, IDS_PROP_INNER_HEIGHT)                                                     \
    X(InnerHeight1, IDS_PROP_INNER_HEIGHT1)                                                   \
    X(InnerHeight2, IDS_PROP_INNER_HEIGHT2)                                                   \
    X(InnerHeight3, IDS_PROP_INNER_HEIGHT3)                                                   \
    X(Depth, IDS_PROP_DEPTH)                                                                  \
    X(InnerDepth, IDS_PROP_INNER_DEPTH)                                                       \
    X(InnerDepth1, IDS_PROP_INNER_DEPTH1)                                                     \
    X(InnerDepth2, IDS_PROP_INNER_DEPTH2)                                                     \
    X(InnerDepth3, IDS_PROP_INNER_DEPTH3)                                                     \
    X(Image, IDS_PROP_IMAGE)                                                                  \
    X(RatedCurrent, IDS_PROP_RATED_CURRENT)                                                   \
    X(TimeCurrentTripping, IDS_PROP_TIME_CURRENT_TRIPPING)                                    \
    X(InnerOffsetX, IDS_PROP_INNER_OFFSET_X)                                                  \
    X(InnerOffsetX1, IDS_PROP_INNER_OFFSET_X1)                                                \
    X(InnerOffsetX2, IDS_PROP_INNER_OFFSET_X2)                                                \
    X(InnerOffsetX3, IDS_PROP_INNER_OFFSET_X3)                                                \
    X(InnerOffsetY, IDS_PROP_INNER_OFFSET_Y)                                                  \
    X(InnerOffsetY1, IDS_PROP_INNER_OFFSET_Y1)                                                \
    X(InnerOffsetY2, IDS_PROP_INNER_OFFSET_Y2)                                                \
    X(InnerOffsetY3, IDS_PROP_INNER_OFFSET_Y3)                                                \
    X(BackPlateOffsetX, IDS_PROP_BACK_PLATE_OFFSET_X)                                         \
    X(BackPlateOffsetX1, IDS_PROP_BACK_PLATE_OFFSET_X1)                                       \
    X(BackPlateOffsetX2, IDS_PROP_BACK_PLATE_OFFSET_X2)                                       \
    X(BackPlateOffsetX3, IDS_PROP_BACK_PLATE_OFFSET_X3)                                       \
    X(BackPlateOffsetY, IDS_PROP_BACK_PLATE_OFFSET_Y)                                         \
    X(BackPlateOffsetY1, IDS_PROP_BACK_PLATE_OFFSET_Y1)                                       \
    X(BackPlateOffsetY2, IDS_PROP_BACK_PLATE_OFFSET_Y2)                                       \
    X(BackPlateOffsetY3, IDS_PROP_BACK_PLATE_OFFSET_Y3)                                       \
    X(AdditionalOffsetX, IDS_PROP_ADDITIONAL_OFFSET_X)                                        \
    X(AdditionalOffsetY, IDS_PROP_ADDITIONAL_OFFSET_Y)                                        \
    X(InnerOffsetZ, IDS_PROP_INNER_OFFSET_Z)                                                  \
    X(InnerOffsetZ1, IDS_PROP_INNER_OFFSET_Z1)                                                \
    X(InnerOffsetZ2, IDS_PROP_INNER_OFFSET_Z2)                                                \
    X(InnerOffsetZ3, IDS_PROP_INNER_OFFSET_Z3)                                                \
    X(FrontPlateType, IDS_PROP_FRONT_PLATE_TYPE)                                              \
    X(CabinetType, IDS_PROP_CABINET_TYPE)                                                     \
    X(NumberOfCutOuts, IDS_PROP_NUMBER_OF_CUT_OUTS)                                           \
    X(RequiredPartnumbers, IDS_PROP_REQUIRED_PARTNUMBERS)                                     \
    X(NumberOfPoles, IDS_PROP_NUMBER_OF_POLES)                                                \
    X(ImplementationType, IDS_PROP_IMPLEMENTATION_TYPE)                                       \
    X(BreakingCapacity, IDS_PROP_BREAKING_CAPACITY)                                           \
    X(RatedVoltage, IDS_PROP_RATED_VOLTAGE)                                                   \
    X(Partnumber, IDS_PROP_PARTNUMBER)                                                        \
    X(EANnumber, IDS_PROP_EAN_NUMBER)                                                         \
    X(Price, IDS_PROP_PRICE)                                                                  \
    X(DiscountGroup, IDS_PROP_DISCOUNT_GROUP)                                                 \
    X(Fixation, IDS_PROP_FIXATION)                                                            \
    X(Family, IDS_PROP_FAMILY)                                                                \
    X(HorizontalPosition, IDS_PROP_HORIZONTAL_POSITION)                                       \
    X(MaximumEquipments, IDS_PROP_MAXIMUM_EQUIPMENTS)                                         \
    X(FrontplateDefault, IDS_PROP_FRONTPLATE_DEFAULT)                                         \
    X(ResidualCurrentProtection, IDS_PROP_RESIDUAL_CURRENT_PROTECTION)                        \
    X(ResidualCurrentProtectionClass, IDS_PROP_RESIDUAL_CURRENT_PROTECTION_CLASS)             \
    X(ResidualCurrentProtectionSensitivity, IDS_PROP_RESIDUAL_CURRENT_PROTECTION_SENSITIVITY) \
    X(AdditiveOffsetMode, IDS_PROP_ADDITIVE_OFFSET_MODE)                                      \
    X(AdditiveOffsetX, IDS_PROP_ADDITIVE_OFFSET_X)                                            \
    X(AdditiveOffsetY, IDS_PROP_ADDITIVE_OFFSET_Y)                                            \
    X(AdditiveOffsetZ, IDS_PROP_ADDITIVE_OFFSET_Z)                                            \
    X(AdditiveOffsetDirection, IDS_PROP_ADDITIVE_OFFSET_DIRECTION)                            \
    X(Position, IDS_PROP_POSITION)                                                            \
    X(Power, IDS_PROP_POWER)                                                                  \
    X(CableType, IDS_PROP_CABLE_TYPE)                                                         \
    X(CableLength, IDS_PROP_CABLE_LENGTH)                                                     \
    X(Consumption, IDS_PROP_CONSUMPTION)                                                      \
    X(CableCores, IDS_PROP_CABLE_CORES)                                                       \
    X(Destination, IDS_PROP_DESTINATION)                                                      \
    X(NumberOfConsumers, IDS_PROP_NUMBER_OF_CONSUMERS)                                        \
    X(Angle, IDS_PROP_ANGLE)                                                                  \
    X(Mirror, IDS_PROP_MIRROR)                                                                \
    X(FixationHeight, IDS_PROP_FIXATION_HEIGHT)                                               \
    X(MountingMode, IDS_PROP_MOUNTING_MODE)                                                   \
    X(Placement, IDS_PROP_PLACEMENT)                                                          \
    X(Construction, IDS_PROP_CONSTRUCTION)                                                    \
    X(Density, IDS_PROP_DENSITY)                                                              \
    X(MaterialColor, IDS_PROP_MATERIAL_COLOR)                                                 \
    X(NumberOfCores, IDS_PROP_NUMBER_OF_CORES)                                                \
    X(Material, IDS_PROP_MATERIAL)                                                            \
    X(SizeOfCores, IDS_PROP_SIZE_OF_CORES)                                                    \
    X(PositionOfTags, IDS_PROP_POSITION_OF_TAGS)                                              \
    X(ExcludeTags, IDS_PROP_EXCLUDE_TAGS)                                                     \
    X(PanelName, IDS_PROP_PANEL_NAME)                                                         \
    X(OutputName, IDS_PROP_OUTPUT_NAME)                                                       \
    X(SwitchCode, IDS_PROP_SWITCH_CODE)                                                       \
    X(CircuitGroup, IDS_PROP_CIRCUIT_GROUP)                                                   \
    X(CableCode, IDS_PROP_CABLE_CODE)                                                         \
    X(PhaseNumber, IDS_PROP_PHASE_NUMBER)                                                     \
    X(ReferenceLinkNameIn, IDS_PROP_REFERENCE_LINK_NAME_IN)                                   \
    X(ReferenceLinkNameOut, IDS_PROP_REFERENCE_LINK_NAME_OUT)                                 \
    X(Current, IDS_PROP_CURRENT)                                                              \
    X(Voltage, IDS_PROP_VOLTAGE)                                                              \
    X(CosinePi, IDS_PROP_COSINE_PI)                                                           \
    X(Scalable, IDS_PROP_SCALABLE)                                                            \
    X(Groupable, IDS_PROP_GROUPABLE)                                                          \
    X(NumberOfSegments, IDS_PROP_NUMBER_OF_SEGMENTS)                                          \
    X(ActiveSegment, IDS_PROP_ACTIVE_SEGMENT)                                                 \
    X(Orientation, IDS_PROP_ORIENTATION)                                                      \
    X(MaterialSurface, IDS_PROP_MATERIAL_SURFACE)                                             \
    X(ChannelType, IDS_PROP_CHANNEL_TYPE)                                                     \
    X(IncludeEarthCore, IDS_PROP_INCLUDE_EARTH_CORE)                                          \
    X(Category, IDS_PROP_CATEGORY)                                                            \
    X(CategoryName, IDS_PROP_CATEGORY)                                                        \
    X(HoleType, IDS_PROP_HOLE_TYPE)                                                           \
    X(HoleShape, IDS_PROP_HOLE_SHAPE)                                                         \
    X(NumberOfPairs, IDS_PROP_NUMBER_OF_PAIRS)                                                \
    X(SizeOfConcentricCore, IDS_PROP_SIZE_OF_CONCENTRIC_CORE)                                 \
    X(Comment, IDS_PROP_COMMENT)                                                              \
    X(RoomName, IDS_PROP_ROOM_NAME)                                                           \
    X(Electromagnetic, IDS_PROP_ELECTROMAGNETIC)                                              \
    X(Motor, IDS_PROP_MOTOR)                                                                  \
    X(PushButton, IDS_PROP_PUSH_BUTTON)                                                       \
    X(ProgrammableTime, IDS_PROP_PROGRAMMABLE_TIME)                                           \
    X(Thermal, IDS_PROP_THERMAL)                                                              \
    X(Actuator, IDS_PROP_ACTUATOR)                                                            \
    X(AutomaticTripping, IDS_PROP_AUTOMATIC_TRIPPING)                                         \
    X(Mounted, IDS_PROP_MOUNTED)                                                              \
    X(PageName, IDS_PROP_PAGE_NAME)                                                           \
    X(Partnumbers, IDS_PROP_PARTNUMBER)                                                       \
    X(OutputComponent, IDS_PROP_OUTPUT_COMPONENT)                                             \
    X(Function, IDS_PROP_FUNCTION)                                                            \
    X(Location, IDS_PROP_LOCATION)                                                            \
    X(RoomSize, IDS_PROP_ROOM_SIZE)                                                           \
    X(RoomType, IDS_PROP_ROOM_TYPE)                                                           \
    X(PanelLabel, IDS_PROP_PANEL_LABEL)                                                       \
    X(TerminalName, IDS_PROP_TERMINAL_NAME)                                                   \
    X(TerminalID1, IDS_PROP_TERMINAL_ID1)                                                     \
    X(TerminalID2, IDS_PROP_TERMINAL_ID2)                                                     \
    X(TerminalID3, IDS_PROP_TERMINAL_ID3)                                                     \
    X(TerminalID4, IDS_PROP_TERMINAL_ID4)                                                     \
    X(AdditiveGroupIDs, IDS_PROP_ADDITIVE_GROUP_IDS)                                          \
    X(AdditiveAsCores, IDS_PROP_ADDITIVE_AS_CORES)                                            \
    X(PowerLoss, IDS_PROP_POWER_LOSS)                                                         \
    X(PowerLossComponents, IDS_PROP_POWER_LOSS_COMPONENTS)                                    \
    X(PowerLossWires, IDS_PROP_POWER_LOSS_WIRES)                                              \
    X(PowerLossTotal, IDS_PROP_POWER_LOSS_TOTAL)                                              \
    X(PolePowerLoss, IDS_PROP_POLE_POWER_LOSS)                                                \
    X(PowerLossStatus, IDS_PROP_POWER_LOSS_STATUS)                                            \
    X(NumberOfLoadedPoles, IDS_PROP_NUMBER_OF_LOADED_POLES)                                   \
    X(OperatingRatedCurrent, IDS_PROP_OPERATING_RATED_CURRENT)                                \
    X(OperatingCurrent, IDS_PROP_OPERATING_CURRENT)                                           \
    X(ConcurrencyFactor, IDS_PROP_CONCURRENCY_FACTOR)                                         \
    X(Resistance, IDS_PROP_RESISTANCE)                                                        \
    X(Source, IDS_PROP_SOURCE)                                                                \
    X(PowerLossAutomaticMode, IDS_PROP_POWER_LOSS_AUTOMATIC_MODE)                             \
    X(SizeOfSupplyCores, IDS_PROP_SIZE_OF_SUPPLY_CORES)                                       \
    X(SizeOfInternalCores, IDS_PROP_SIZE_OF_INTERNAL_CORES)                                   \
    X(FlexibleCores, IDS_PROP_FLEXIBLE_CORES)                                                 \
    X(LengthOfCores, IDS_PROP_LENGTH_OF_CORES)                                                \
    X(AmbientTemperature, IDS_PROP_AMBIENT_TEMPERATURE)                                       \
    X(OperatingTemperature, IDS_PROP_OPERATING_TEMPERATURE)                                   \
    X(ApplicationTemperature, IDS_PROP_APPLICATION_TEMPERATURE)                               \
    X(PanelNumberID, IDS_PROP_PANEL_NUMBER_ID)                                                \
    X(SystemArrangement, IDS_PROP_SYSTEM_ARRANGEMENT)                                         \
    X(DegreeOfPollution, IDS_PROP_DEGREE_OF_POLLUTION)                                        \
    X(EmcEnvironmentID, IDS_PROP_EMC_ENVIRONMENT_ID)                                          \
    X(PowerLossRated, IDS_PROP_POWER_LOSS_RATED)                                              \
    X(PowerLossAvailable, IDS_PROP_POWER_LOSS_AVAILABLE)                                      \
    X(TotalLoadPhase1, IDS_PROP_TOTAL_LOAD_PHASE1)                                            \
    X(TotalLoadPhase2, IDS_PROP_TOTAL_LOAD_PHASE2)                                            \
    X(TotalLoadPhase3, IDS_PROP_TOTAL_LOAD_PHASE3)                                            \
    X(RatedImpulseVoltage, IDS_PROP_RATED_IMPULSE_VOLTAGE)                                    \
    X(RatedSupplyFuse, IDS_PROP_RATED_SUPPLY_FUSE)

// Rows here pass X a single argument, while rows of the displayed list pass two, so a macro
// applied to both lists has to accept a missing second argument. A key belongs in exactly one of
// the lists: both are expanded into the same namespace, and a name present twice would be a
// redefinition. Moving a key between them leaves its stored spelling alone and changes only
// whether a string id comes with it. Each row but the last ends in a backslash, so a row added
// after VirtualPart needs one put on that line, and a // comment inside the list would swallow the
// rows after it.
#define PLANTORA_UNNAMED_PROPERTY_KEYS(X) \
    X(ActiveSegmentOptions)               \
    X(DistanceX)                          \
    X(DistanceY)                          \
    X(FixationOriginPoint)                \
    X(FixationPoint)                      \
    X(NumberOfConnections)                \
    X(OffsetOfTags)                       \
    X(OutputLinkOptions)                  \
    X(PanelFreeSpace)                     \
    X(PanelModularSpace)                  \
    X(PanelPlacementAlgorithm)            \
    X(PanelPlacementFullAutomatic)        \
    X(ReferenceLinkOptions)               \
    X(SourceID)                           \
    X(SourceOptions)                      \
    X(ViewpointCategory)                  \
    X(VirtualPart)

// A key's spelling. It is a string_view, and also stands where a call takes a std::string, as
// the literal it replaces did, so a call site changes only its spelling.
struct PropertyKey : std::string_view {
    using std::string_view::basic_string_view;
    // The conversion is implicit because std::string's own constructor from a string_view is
    // explicit: without this operator a key could not be passed to a const std::string& parameter
    // such as strKey of GetCommonPropertyValue. It copies size() characters, so it does not look
    // for a terminating zero. Each use builds a new string, and as an argument that temporary
    // lives only until the end of the full expression, so a callee must not keep a reference or a
    // c_str() pointer to it. Where a function is overloaded for both types, the string_view
    // overload wins, since going to a base class ranks above a user-defined conversion.
    operator std::string() const { return std::string(data(), size()); }
};

// A key is no C string: through Format's "..." it would be read as one. This overload is chosen
// for any Format call that passes a key, so such a call does not compile.
template <typename... Args,
          typename = std::enable_if_t<(std::is_same_v<std::remove_cvref_t<Args>, PropertyKey> || ...)>>
std::string Format(const char* fmt, Args&&... args) = delete;

// A key with a suffix or a prefix ("Length" + "2"), as the literal it replaces joined.
inline std::string operator+(const PropertyKey& key, const std::string& strText) { return std::string(key) + strText; }
// Both operators are needed because the standard string operator+ is a template: it deduces its
// types from the arguments and does not consider a key's conversion to std::string. Being plain
// functions, these also accept a literal on the other side: "Inner" + Key::Width gives
// "InnerWidth", and Key::Length + "2" gives "Length2". Adding two keys directly does not compile,
// because each operator matches one side exactly and must convert the other, which leaves the call
// ambiguous; turn one of them into a std::string first. The result is an ordinary std::string, no
// longer a PropertyKey, so the deleted Format overload does not apply to it.
inline std::string operator+(const std::string& strText, const PropertyKey& key)
{
    // Writing strText + key here would pick this very operator again and recurse without end, so
    // the text is joined with append instead. The parameter is const, hence the copy that append
    // can modify. append takes the key as a string_view, so no temporary std::string is made for
    // it, and an empty text simply yields the key's spelling. append returns a reference to the
    // unnamed copy, which is destroyed when the statement ends; the function must therefore go on
    // returning by value, so that the result is built before that happens.
    return std::string(strText).append(key);
}

namespace Key {
// The # operator makes the stored text from the identifier itself: X(Width, IDS_PROP_WIDTH)
// becomes a constant Width holding "Width", five characters long. Renaming a constant therefore
// also changes the key that is written and looked up, and no separate string is left to keep the
// old spelling. The ... absorbs the string id of a displayed row and may stay empty for an unnamed
// one. inline gives the whole program one object per key although many sources include the header,
// and constexpr means a key is ready before any run-time initialisation. The view stays valid
// throughout, as a literal lives as long as the program.
#define PLANTORA_PROPERTY_KEY(name, ...) inline constexpr PropertyKey name{#name};
// The rows carry no semicolons, as the macro supplies one after each constant. The namespace keeps
// key names apart from types spelled the same way: DeviceType is also the return type of
// GetCommonDeviceType, so a using-directive for Key could make the bare name ambiguous. String ids
// are not unique across the rows: Category and CategoryName share IDS_PROP_CATEGORY, and
// Partnumber and Partnumbers share IDS_PROP_PARTNUMBER, so a display name cannot be traced back to
// a single key. The helper macro is undefined right after use, whereas the two list macros stay
// defined for including code to expand with another X.
PLANTORA_DISPLAYED_PROPERTY_KEYS(PLANTORA_PROPERTY_KEY)
PLANTORA_UNNAMED_PROPERTY_KEYS(PLANTORA_PROPERTY_KEY)
#undef PLANTORA_PROPERTY_KEY
}  // namespace Key
