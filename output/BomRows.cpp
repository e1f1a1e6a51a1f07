// CVoProject members: the rows of the bill of materials.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "drawing/Formatting.h"
#include "model/Assembly.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "resources/StringTable.h"

namespace {

// The counted quantity raised to whole packs. A catalog may give any number of units per pack,
// so the multiple is taken in 64 bits and held at the largest quantity a row can show.
std::int32_t OrderQuantity(std::int32_t nQuantity, int nUnitPerPack)
{
    std::int64_t quantity = nQuantity;
    if (nUnitPerPack > 1) {
        const std::int64_t remainder = quantity % nUnitPerPack;
        if (remainder > 0)
            quantity += nUnitPerPack - remainder;
        else if (remainder < 0)
            quantity -= remainder;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(quantity, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Description, category, part number, manufacturer, quantity, unit price and total price.
std::string JoinRow(std::string_view strDescription, std::string_view strPartnumber, std::string_view strManufacturer,
                    std::int32_t nQuantity, const std::string& strUnitPrice, const std::string& strTotal)
{
    std::string row;
    row.reserve(strDescription.size() + strPartnumber.size() + strManufacturer.size() + strUnitPrice.size() +
                strTotal.size() + 20);
    CVoProject::AppendBomField(row, strDescription).append("\t\t");
    CVoProject::AppendBomField(row, strPartnumber).append("\t");
    CVoProject::AppendBomField(row, strManufacturer);
    row.append("\t").append(std::to_string(nQuantity)).append("\t").append(strUnitPrice).append("\t").append(strTotal);
    return row;
}

// The walk's view of one part record, its kind read once.
struct RecordKind {
    const CVoEquipment* record;
    CVoEquipment::Listing listing;
};

// The walk's view of one generic assembly.
struct AssemblyKind {
    const CVoAssembly* assembly;
    DeviceType type;
    bool physical;
};

}  // namespace

// A catalog text as one field: a TAB, CR or LF in it would split the row, and a row of the wrong
// field count is dropped by every reader of the rows. The runs between such characters are
// appended whole.
std::string& CVoProject::AppendBomField(std::string& row, std::string_view strText)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < strText.size(); ++i) {
        const char c = strText[i];
        if (c == '\t' || c == '\r' || c == '\n') {
            row.append(strText, start, i - start).push_back(' ');
            start = i + 1;
        }
    }
    return row.append(strText.substr(start));
}

void CVoProject::BuildBomRows(CStringArray& arrRows, TreeType nTreeType) const
{
    // The rows joined as text, their prices in the build's decimal mark.
    class Lines final : public BomRowVisitor {
    public:
        explicit Lines(CStringArray& arrRows) : m_arrRows(arrRows) {}
        void Expect(std::size_t nRows) override { m_arrRows.reserve(m_arrRows.size() + nRows + 1); }
        void Row(const BomRowValues& row) override
        {
            m_arrRows.push_back(JoinRow(row.description, row.partnumber, row.manufacturer, row.quantity,
                                        FormatAmount(static_cast<double>(row.price), m_strMark),
                                        FormatAmount(static_cast<double>(row.total), m_strMark)));
        }
        const std::string m_strMark = LoadResString(IDS_DECIMAL_MARK);

    private:
        CStringArray& m_arrRows;
    };
    Lines lines(arrRows);
    const double sum = VisitBomRows(lines, nTreeType);
    arrRows.push_back("\t\t\t\t\t\t" + FormatAmount(sum, lines.m_strMark));
}

double CVoProject::VisitBomRows(BomRowVisitor& visitor, TreeType nTreeType) const
{
    const bool installation = nTreeType == TREE_PROJECT || nTreeType == TREE_INSTALLATION;
    const bool panel = nTreeType == TREE_PROJECT || nTreeType == TREE_CIRCUIT || nTreeType == TREE_CABINET;
    double sum = 0.0;

    std::vector<RecordKind> records;
    std::vector<AssemblyKind> assemblies;
    if (installation || panel) {
        // An assembly without a value of its own is generic when its main record is, and the
        // main record is the live project's (FindPartRecord). With this project live, an assembly
        // is matched by its main part number against the generic records, read once here,
        // instead of searching all the records for it.
        const bool live = ProjectPartRecords == &m_mapPartRecords;
        std::unordered_set<std::string_view> genericPartnumbers;
        // One walk over the records reads both: the listing of each counted record, and whether
        // a record is generic, which its listing already tells. The counted records then take the
        // order of CollectEquipmentsByDeviceType, ascending DeviceType and in the map's order
        // among equals, by the type their listings read.
        records.reserve(m_mapPartRecords.size());
        for (const auto& [partnumber, record] : m_mapPartRecords) {
            if (!record)
                continue;
            bool generic = false;
            if (record->GetQuantity() != 0) {
                generic =
                    records.emplace_back(RecordKind{record.get(), record->GetListing(m_mapPrices)}).listing.generic;
            } else if (live) {
                generic = record->IsGenericPart();
            }
            if (live && generic)
                genericPartnumbers.insert(partnumber);
        }
        std::stable_sort(records.begin(), records.end(),
                         [](const RecordKind& a, const RecordKind& b) { return a.listing.type < b.listing.type; });
        const auto generic = [&](const CVoAssembly& assembly) {
            if (!live || assembly.HasOwnProperty("GenericPart"))
                return assembly.IsGenericPart();
            const CStringArray& partnumbers = assembly.GetPartnumbers();
            return !partnumbers.empty() && genericPartnumbers.contains(partnumbers.front());
        };
        // Only generic assemblies are listed, so the other kinds are not read.
        for (const auto& [id, assembly] : m_mapAssemblies) {
            if (assembly && assembly->GetUserCount() != 0 && generic(*assembly))
                assemblies.push_back({assembly.get(), assembly->GetDeviceType(), assembly->IsPhysicalPart()});
        }
    }

    visitor.Expect(records.size() + assemblies.size());
    const auto addPart = [&](const RecordKind& kind, bool bWithPartnumber) {
        const CVoEquipment::Listing& listing = kind.listing;
        const std::int32_t quantity = OrderQuantity(kind.record->GetQuantity(), listing.unitPerPack);
        const float price = listing.price;
        const float total = static_cast<float>(quantity) * price;
        sum += static_cast<double>(total);
        visitor.Row({listing.description, bWithPartnumber ? listing.partnumber : std::string_view(),
                     listing.manufacturer, quantity, price, total});
    };
    const auto addAssembly = [&](const AssemblyKind& kind) {
        const CVoAssembly& assembly = *kind.assembly;
        const std::string description = assembly.GetDescription();
        const std::string manufacturer = assembly.GetManufacturer();
        // Cable and straight channel are bought by the metre, generic ones too: their row gives
        // the whole metres the count made of their total lengths, not how many pieces there are.
        const std::int32_t quantity = IsCountedByLength(kind.type) ? assembly.GetQuantity() : assembly.GetUserCount();
        visitor.Row({description, std::string_view(), manufacturer, quantity, 0.0f, 0.0f});
    };

    if (installation) {
        // Of the generic records only the consumer stands for something to buy on site; the
        // other generic kinds are listed through their assemblies below.
        for (const RecordKind& kind : records) {
            const CVoEquipment::Listing& listing = kind.listing;
            if (listing.physical && IsInstallationDeviceType(listing.type) &&
                (!listing.generic || listing.type == DEVTYPE_CONSUMER))
                addPart(kind, !listing.generic);
        }
        for (const AssemblyKind& kind : assemblies) {
            if (kind.physical && IsInstallationDeviceType(kind.type) && kind.type != DEVTYPE_PANEL &&
                kind.type != DEVTYPE_CONSUMER)
                addAssembly(kind);
        }
    }
    if (panel) {
        for (const RecordKind& kind : records) {
            const CVoEquipment::Listing& listing = kind.listing;
            if (!listing.generic && listing.physical && !IsInstallationDeviceType(listing.type))
                addPart(kind, true);
        }
        for (const AssemblyKind& kind : assemblies) {
            if (kind.physical && !IsInstallationDeviceType(kind.type))
                addAssembly(kind);
        }
    }
    return sum;
}
