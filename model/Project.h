#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "drawing/Geometry.h"
#include "model/DeviceNames.h"
#include "model/ListColumns.h"
#include "model/Node.h"
#include "model/ProgramData.h"
#include "model/PropertyObjectKind.h"
#include "model/TreeType.h"
#include "platform/Object.h"
#include "platform/Types.h"

class Archive;
class CDeviceContext;
class CVoAssembly;
class CVoComponent;
class CVoDataCollection;
class CVoEquipment;
class CVoGridRowList;
class CVoPanel;
class CVoPaper;
class CVoViewpoint;
class CVoBaseProp;
class CVoData;
class CVoPropertyList;
class IPropertyListWindow;
class ITreeControl;
class XmlDocument;
class XmlNode;
struct DroppedIds;

// One device the symbols bar offers: its assembly, its text and the name of the symbol it shows.
struct SymbolEntry {
    int nAssemblyID = -1;
    std::string strText;
    std::string strImage;

    bool operator==(const SymbolEntry&) const = default;
};

// The whole model of one project: part records, assemblies, panels, installation objects with
// their installation and category trees, installation and document pages, viewpoints,
// properties, prices and the undo snapshots of the installation data. One live project exists
// in a run; its constructor publishes its maps as the model's program-wide data. Undo snapshots
// are projects too, made by the light constructor, which publishes nothing.
class CVoProject : public CVoObject {
    DECLARE_SERIAL_CLASS(CVoProject)

    using PageArray = std::vector<std::unique_ptr<CVoPaper>>;
    using PanelArray = std::vector<std::unique_ptr<CVoPanel>>;
    using ViewpointArray = std::vector<std::unique_ptr<CVoViewpoint>>;
    using SnapshotStack = std::vector<std::unique_ptr<CVoProject>>;

    // The file-format version this build writes.
    static constexpr const char* kFileVersion = "6";
    // The project's own stacks keep this many snapshots.
    static constexpr std::size_t kUndoDepth = 5;

    struct SnapshotTag {};

    // The workbook an export builds in memory and writes in one go (output/Workbook.h).
    class CVoExportExcelSpreadsheet;
    class CVoExportExcelWorksheet;
    class CVoExportExcelRow;
    class CVoExportExcelCell;

    // The live project: publishes its maps, loads the display names and the option lists.
    CVoProject();
    // An undo snapshot: empty collections and nothing else.
    explicit CVoProject(SnapshotTag);
    ~CVoProject() override;
    CVoProject(const CVoProject&) = delete;
    CVoProject& operator=(const CVoProject&) = delete;

    ObjectType GetObjectType() const override;

    // Object, clearing and the defaults of a new project (Project.cpp).
    // The program folder, given a closing path separator when it has none, and the settings
    // folder below it; once at start, before anything is loaded.
    static void SetApplicationFolder(const std::string& strFolder);

    // Deletes every owned object; selection, indices and the undo stacks stay.
    void Clear();
    // Fills a cleared project with what a new one holds.
    void Reset();

    void SetProperty(const std::string& strKey, const std::string& strValue);
    // The empty text for a missing key.
    std::string GetProperty(const std::string& strKey) const;
    std::string GetProjectName() const;
    // "ProjectName" := the name, "Date" := today.
    void SetNameAndDate(const std::string& strName);
    // Today as the project writes it: "%d-%b-%Y" without a leading zero.
    static std::string FormatToday();
    // A date as FormatToday writes it, with the build's month abbreviation whatever the locale.
    static std::string FormatDate(int nYear, int nMonth, int nDay);

    // The lowest installation object ID not in use; -1 when all 65536 are taken.
    int GetFreeObjectId() const;
    int GetDefaultCategoryId() const;
    // Panel trees ask the active panel, installation and category trees the installation
    // objects; null for any other tree or a missing object.
    CVoComponent* GetObject(int nID, TreeType nTreeType) const;
    // The object's ID in that tree's map, -1 when absent.
    int GetObjectId(const CVoComponent* pObject, TreeType nTreeType) const;
    int GetSelectedId(TreeType nTreeType) const;
    void SetSelectedId(int nID, TreeType nTreeType);
    // The node of the selected ID in that tree, null when none.
    CVoNode* GetSelectedNode(TreeType nTreeType) const;
    void SetObjectProperty(int nID, TreeType nTreeType, const std::string& strKey, const std::string& strValue);
    // The object of the parent node of the object's installation node; null for the root.
    CVoComponent* GetParentObject(const CVoComponent* pObject) const;
    // "GeneralSymbolScale", 1 when it is not above 0.001.
    float GetSymbolScale() const;

    // Viewpoints.
    void AddViewpoint(const std::string& strName);
    // The first viewpoint is never deleted; viewpoint 0 becomes active for any non-null one.
    void DeleteViewpoint(CVoViewpoint* pViewpoint);
    // pKnownCategories, when given, holds each object's category in map order as RelinkCategories
    // left it (kCategoryUnknown where it took none), sparing the search of the ones known.
    void ApplyViewpointFilter(int nIndex, const std::vector<int>* pKnownCategories = nullptr);
    CVoViewpoint* GetActiveViewpoint() const;

    // Categories.
    int GetRootCategoryId(int nCategoryID) const;
    std::string GetCategoryPath(int nCategoryID) const;
    // Every categorised kind takes the path of its category, or drops a category that is gone.
    // Gives each object's category as it leaves it, in map order, kCategoryUnknown for the
    // kinds it leaves alone.
    static constexpr int kCategoryUnknown = -2;
    std::vector<int> RelinkCategories();

    // Installation pages.
    // Appends a new installation page of 12 by 10 metres with its grid and title block.
    CVoPaper* AddInstallationPage();
    CVoPaper* GetInstallationPage(int nIndex) const;
    CVoPaper* GetCurrentInstallationPage() const;

    // What the library, catalog and price code give the project.
    // Every generic part and assembly the project must hold, merged in.
    void MergeLibraries();
    // Reads the price list into the project's prices; a missing or broken list leaves them.
    bool ImportPrices();
    // The cables that continue the installation cable across references.
    void CollectLinkedCables(int nCableID, std::vector<CVoComponent*>& arrCables) const;

    // Panels and lookups (ProjectLookups.cpp).
    // The panel at that index, null outside the array.
    CVoPanel* GetPanel(int nIndex) const;
    CVoPanel* GetActivePanel() const;
    // Ignored outside the panel array.
    void SetActivePanelIndex(int nIndex);
    // "PanelName", or "NULL" outside the panel array.
    std::string GetPanelName(int nIndex) const;
    // A new panel with its default properties, appended and made active.
    CVoPanel* CreatePanelData();
    // The installation panel object (DeviceType 38) of the panel index, -1 when none.
    int FindPanelObjectId(int nPanelIndex) const;
    bool IsPlacementAutomatic() const;
    bool IsPlacementByCircuit() const;
    bool IsPlacementByType() const;
    void SetPlacementByCircuit();
    void SetPlacementManual();
    // The derived pages and links of the scope: TREE_PROJECT everything, TREE_INSTALLATION the
    // installation pages (pages/PageRebuild.cpp).
    void RebuildPages(TreeType nTreeType);
    // The symbol instance of the object: on the active panel's page for panel trees, on the
    // first installation page holding one for the installation tree.
    CVoDataCollection* FindObjectGraphics(int nPage, TreeType nTreeType, int nObjectID) const;
    void SelectObjectsInRect(int nPage, TreeType nTreeType, const CRect& rect,
                             std::vector<CVoDataCollection*>& arrObjects) const;
    CVoDataCollection* HitTestCabinet(CPoint point, int& nCabinetID);
    int FindCircuitPageOfSelection();
    void AddStandardMaterial(int nAssemblyID);
    void ClearStandardCabinetMaterials();
    void CollectEquipmentsByDeviceType(std::vector<CVoEquipment*>& arrEquipments) const;
    void CollectAssembliesSorted(std::vector<CVoAssembly*>& arrAssemblies, TreeType nTreeType) const;

    // Panel nodes and connected nodes (ProjectPanels.cpp).

    // Re-derives from the installation tree what the panels' outputs feed: names, counts, power,
    // voltage and cable data of outputs and fed objects, and each panel object's power.
    void UpdatePanelOutputs();
    // Appends, children first, every node of the subtree whose object is a Panel; only children
    // with an installation object are descended into.
    void CollectPanelNodes(const CVoNode* pNode, std::vector<CVoNode*>& arrNodes) const;
    // The node (with the flag) and what hangs below it; a panel contributes only its cables.
    void CollectConnectedNodes(const CVoNode* pNode, std::vector<CVoNode*>& arrNodes, bool bIncludeSelf) const;

    // Cabinet pages and the off-line mode (pages/PageRebuild.cpp).
    // Sets the off-line drawing of devices and draws the active panel's cabinet pages again.
    void SetOfflineMode(bool bOffline);
    // The panel's cabinet drawings drawn again, then its pages numbered and their texts
    // resolved; nothing for an index outside the panel array.
    void RegeneratePanelCabinetPages(int nPanelIndex);
    // The same for the panel's circuit diagrams.
    void RegeneratePanelPages(int nPanelIndex);

    // Page access, drawing, zoom and viewpoints (editing/ProjectPages.cpp).
    // TREE_INSTALLATION the project's page, TREE_CIRCUIT and TREE_CABINET the active panel's;
    // null for another tree, an index outside the pages or no active panel.
    CVoPaper* GetPaper(int nPage, TreeType nTreeType) const;
    void PreparePageDC(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType) const;
    // The sheet, then (unless a live pan redraws) the logical connections of an installation page.
    void DrawPage(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType);
    void DrawConnections(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType);
    void DrawConnectionsOfNode(CDeviceContext& dc, const CVoPaper& page, const CVoNode& node, bool bSkipCabled) const;
    void DrawSelectionMarks(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType);
    // The zoom operations answer false when there is no page to zoom.
    bool ZoomToPage(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType);
    bool ZoomIn(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType);
    bool ZoomOut(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType);
    bool ZoomToRect(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, const CRect& rect);
    // The page's (or for panel pages the panel's) answer; true without a page or panel.
    bool ZoomAtPoint(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, CPoint point,
                     bool bZoomIn);
    bool CenterPageOn(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, CPoint point);
    int GetCircuitPageCount() const;
    int GetInstallationPageCount() const;
    // "PageLabelID" of the page, empty outside the pages.
    std::string GetInstallationPageLabel(int nPage) const;
    // Wrap around the viewpoints; without any nothing changes and the index is given back.
    int SelectPreviousViewpoint();
    // The incremented index before it wraps, as the callers test it against the count.
    int SelectNextViewpoint();
    // Whether a child node's object is a Cable.
    bool HasChildCable(const CVoNode& node) const;

    // Power table, panel wizard and design rule check (engineering/PowerTable.cpp,
    // engineering/PanelWizard.cpp, engineering/DesignRuleCheck.cpp).
    // The active panel's power table on the current installation page, which is then fitted to
    // its content; false, and nothing changed, without page, panel or table.
    bool InsertPowerTable();
    // The active panel rebuilt from its outputs for the project's GeneralPanelManufacturer, its
    // cabinets then laid out automatically in circuit order; false when there is no active
    // panel or the user declined, which leaves the panel as it was.
    bool RunPanelWizard();
    // The report of the active panel (TREE_CIRCUIT, TREE_CABINET) or of the installation
    // (TREE_INSTALLATION), its objects at fault selected, shown through the report dialog;
    // the lines are given back too.
    std::vector<std::string> CheckDesignRules(TreeType nTreeType);

    // Panel commands and the power loss (engineering/PanelCommands.cpp).
    // An installation object of the first generic Panel assembly, which brings its panel data.
    void NewPanel();
    // A copy of the active panel named with "-1" appended, with a panel object on the first
    // installation page; the active panel stays.
    void CopyActivePanel();
    // Deletes the active panel's installation object and with it (after asking) the panel; the
    // last panel stays.
    void DeleteActivePanel();
    // The recalculation of the panel views: a semi-automatic layout, then manual placement.
    void RecalculateActivePanel();
    bool IsPlacementSemiAutomatic() const;
    bool IsPlacementManual() const;
    bool IsPlacementByPosition() const;
    void SetPlacementSemiAutomatic();
    // Asks before a panel that is not automatic becomes so; false on Cancel or without a panel.
    bool SetPlacementAutomatic();
    // The active panel's root for panel trees, the installation root, null for other trees.
    CVoNode* GetTreeRoot(TreeType nTreeType);
    // ReferenceLinkNameIn and ReferenceLinkNameOut of the References from their tree.
    void UpdateReferenceLinks(TreeType nTreeType);
    // Panel trees go to the active panel. An installation Panel object takes its panel with it
    // after a confirmation; false when the user kept it.
    bool DeleteNode(CVoNode* pNode, TreeType nTreeType);
    // The node's object with its child cables; what hung below it moves to the root.
    void DeleteInstallationObject(CVoNode* pNode);
    // Removes the node from its parent once its object is gone.
    void RemoveInstallationNode(CVoNode* pNode);

    // Bill of materials and property lists (ProjectPropertyLists.cpp).
    // Each fill empties the list first; rows name their object (ID and tree, or an index) and an
    // object that is missing leaves the list empty.
    void FillComponentPropertyList(class CVoPropertyList& list, int nID, TreeType nTreeType);
    // The objects of m_arrSelection in that tree.
    void FillSelectionPropertyList(class CVoPropertyList& list, TreeType nTreeType);
    void FillKindDefaultsPropertyList(class CVoPropertyList& list);
    void FillPanelSettingsList(class CVoPropertyList& list, int nPanelIndex);
    void FillPanelTechnicalList(class CVoPropertyList& list, int nPanelIndex);
    void FillViewpointPropertyList(class CVoPropertyList& list, int nViewpointIndex);
    // Applies the edited row to the object it names, looked up now. False, and nothing changed,
    // when that object is gone or the row names none.
    bool ApplyPropertyRowEdit(const class CVoBaseProp& row);

    // Bill-of-materials rows (output/BomRows.cpp).
    // Appends the bill of materials of the scope from the quantities UpdateQuantities left (all
    // panels for TREE_PROJECT, the active panel otherwise): one row a part to order, seven fields
    // separated by TAB (description, category, part number, manufacturer, quantity, unit price,
    // total price), then the total row, six TABs and the sum. TREE_PROJECT gives the
    // installation rows, then the panel rows; TREE_INSTALLATION the installation rows;
    // TREE_CIRCUIT and TREE_CABINET the panel rows; any other scope the total row alone. Parts
    // are ordered in whole packs; generic assemblies are listed by their user count at no price.
    void BuildBomRows(CStringArray& arrRows, TreeType nTreeType) const;
    // The values of one of those rows but the total row, its texts as they are (AppendBomField
    // makes each the field the row holds) and its prices unformatted.
    struct BomRowValues {
        std::string_view description;
        std::string_view partnumber;
        std::string_view manufacturer;
        std::int32_t quantity;
        float price;
        float total;
    };
    // Takes the rows of BuildBomRows in their order, told first at most how many come.
    class BomRowVisitor {
    public:
        virtual void Expect(std::size_t nRows) = 0;
        virtual void Row(const BomRowValues& row) = 0;

    protected:
        ~BomRowVisitor() = default;
    };
    // Hands the rows of BuildBomRows to the visitor, so that a writer of its own needs no text of
    // the rows; the sum of the total row is returned.
    double VisitBomRows(BomRowVisitor& visitor, TreeType nTreeType) const;
    // Appends the text as one field of a row: a TAB, CR or LF in it becomes a blank.
    static std::string& AppendBomField(std::string& row, std::string_view strText);

    // Document pages (output/DocumentPages.cpp): front page, property tables, bill-of-materials
    // and list pages and the panel data page, each a page with its title block and tables.
    // The new page of the kind (DocumentPageKind, or the ListKind of a list page) with its
    // title block; the table anchor is in its snap offset.
    std::unique_ptr<CVoPaper> CreateDocumentPage(int nKind, TreeType nTreeType, int nPanelIndex,
                                                 const std::string& strTitle) const;
    // Rows are TAB-separated cells, the first the header; columns are the x of each border.
    std::unique_ptr<CVoDataCollection> CreateTableGraphics(const CStringArray& arrRows,
                                                           const std::vector<int>& arrColumns, bool bBoldLastRow,
                                                           const std::vector<int>& arrRightAligned,
                                                           bool bEmphasis) const;
    // The table on the page at its anchor, 32 body rows a page; further pages are copies of the
    // page made before any table, appended to the continuation array.
    void LayOutTableOnPages(CVoPaper& page, PageArray& arrContinuation, const CStringArray& arrRows,
                            const std::vector<int>& arrColumns, bool bBoldLastRow,
                            const std::vector<int>& arrRightAligned) const;
    // Replaces the array's pages: front page, (TREE_PROJECT only) property page, bill of
    // materials with its continuation pages.
    void BuildDocumentPages(PageArray& arrPages, TreeType nTreeType, int nPanelIndex);
    // The project's document pages for TREE_PROJECT or TREE_INSTALLATION, texts resolved.
    void BuildProjectDocumentPages();
    void BuildInstallationDocumentPages();
    // The pages' texts resolved against the project's properties, its installation objects and
    // the function-location mode, as every generated document page is before it is shown.
    void ResolveDocumentPages(const PageArray& arrPages);
    int GetDocumentPageCount() const { return static_cast<int>(m_arrDocumentPages.size()); }
    // Nothing for an index outside the document pages.
    void DrawDocumentPage(CDeviceContext& dc, const CRect& rect, int nPage);
    void BuildPanelListPages(PageArray& arrPages, const ListColumns& list, TreeType nTreeType, int nPanelIndex,
                             int nKind);
    // Builds the panel data page of the active panel, prints it as one printer page, deletes it.
    void DrawPanelDataPage(CDeviceContext& dc, const CRect& rect, TreeType nTreeType, bool bWithData);
    // The IDs a list of the scope and ListKind shows, in list order: the active panel's sorted
    // components (without end terminals in the power-loss lists), the sorted installation
    // objects, or none for another scope or without an active panel.
    void CollectListIds(std::vector<int>& arrIds, const std::string& strSortKeys, int nFilter, TreeType nTreeType,
                        int nKind) const;
    // The panel data of the active panel as TAB-separated rows: the header, then each section's
    // heading (followed by the mark) and its key rows, then the rated currents; the header alone
    // without data or without an active panel.
    void CollectPanelDataRows(CStringArray& arrRows, TreeType nTreeType, bool bWithData,
                              const std::string& strHeadingMark);
    // The list definition of the scope and ListKind; none (no columns) outside the definitions.
    ListColumns GetListColumns(TreeType nTreeType, int nKind) const;
    // The list-only properties stamped on the scope's objects before a list and removed after.
    void StampListProperties(TreeType nTreeType);
    void ClearListProperties(TreeType nTreeType);
    // Installation object IDs in list order for the sort keys (";"-separated) and DeviceType
    // filter (0 for none).
    void CollectSortedInstallationIds(std::vector<int>& arrIds, const std::string& strSortKeys, int nFilter) const;
    // The declaration of conformity of the active panel, printed on its own printer page; only
    // in the Danish build and for TREE_CIRCUIT.
    void BuildDeclarationOfConformityPage(CDeviceContext& dc, const CRect& rect, TreeType nTreeType);

    // Printing (output/Printing.cpp). Each printed page is one StartPage/EndPage pair on a
    // context the caller owns; the active panel and the current viewpoint are left as found.
    void PrintAll(CDeviceContext& dc, int nLeft, int nTop, int nRight, int nBottom, PrintMode nMode);
    void PrintBillOfMaterials(CDeviceContext& dc, const CRect& rect, TreeType nTreeType);
    void PrintListDocument(CDeviceContext& dc, const CRect& rect, TreeType nTreeType, int nKind);

    // Exports (output/WorkbookExports.cpp, CategorisedWorkbook.cpp, BomXml.cpp, ReportDataSet.cpp,
    // DrawingExport.cpp). Each writes the path the user chose in the save dialog and tells the
    // user through the prompt sink what failed; false then. A written file is never left half
    // done: it is replaced only once all of it is written.
    // The scope that stands for every scope: project, installation and each panel.
    static constexpr int kAllScopes = -2;
    // The bill of materials of the scope (TREE_PROJECT, TREE_INSTALLATION, a panel tree for the
    // active panel, or kAllScopes) as a workbook; the path's extension (xml, csv, txt) decides
    // the format. The active panel and the counts are as before afterwards.
    bool ExportBillOfMaterialsSpreadsheet(int nScope, const std::string& strPath);
    bool ExportPartListSpreadsheet(TreeType nTreeType, int nKind, const std::string& strPath);
    // The active panel's power-loss data; a sheet without rows for another scope, without data
    // or without an active panel.
    bool ExportPowerLossSpreadsheet(TreeType nTreeType, bool bWithData, const std::string& strPath);
    // The file and sheet name of a list of that ListKind ("Lista Materiali" for another kind).
    static std::string GetListExportName(int nKind);
    // The installation's material per top-level category, with a Total sheet whose formulas
    // reach each category sheet's total; always SpreadsheetML.
    bool ExportCategorisedSpreadsheet(const std::string& strPath);
    // The installation's bill of materials as a neutral XML document.
    bool ExportBillOfMaterialsXml(const std::string& strPath);
    void WriteCategoryNodeXml(const CVoNode& node, XmlDocument& document, XmlNode parent,
                              const std::vector<std::unique_ptr<CVoComponent>>& arrRecords) const;
    void WriteComponentXml(XmlDocument& document, XmlNode parent, const CVoComponent& record) const;
    // The report editor's data set: the bill of materials of the scope (TREE_PROJECT, a panel
    // tree, TREE_INSTALLATION) or a part list, then the editor started on it.
    class CVoExportReportEditorFile;
    bool ExportBillOfMaterialsReport(int nScope, const std::string& strPath);
    bool ExportPartListReport(TreeType nTreeType, int nKind, const std::string& strPath);
    // The page as a neutral XML drawing; installation pages dimmed as the active viewpoint says.
    bool ExportDrawingXml(int nPage, TreeType nTreeType, const std::string& strPath);
    // The page converted to DWG by the companion converter of CompanionProgramFolder1. The file
    // at the path is replaced only by a converted result; the wait ends when the converter
    // ends, after the time limit, or when cancelled answers true.
    bool ExportDrawingDwg(int nPage, TreeType nTreeType, const std::string& strPath,
                          const std::function<bool()>& cancelled = {});
    // The initial file name of a page's export: its PageLabelID; empty without the page.
    std::string GetDrawingExportName(int nPage, TreeType nTreeType) const;

    // Grid fills of the assembly, bill-of-materials, part-list and viewpoint views
    // (output/GridFills.cpp). Each empties the grid's rows and columns and fills it anew.
    // Every assembly in use in the scope with the rows of its parts, in sort-key order; the
    // quantities are counted first (all panels for TREE_PROJECT).
    void FillAssemblyGrid(CVoGridRowList& grid, TreeType nTreeType);
    // The priced bill of materials of the scope with its total row; a row's object is the part
    // record of its part number (none for generic rows and the total).
    void FillBomGrid(CVoGridRowList& grid, TreeType nTreeType);
    // The list of the scope and ListKind, its list-only properties stamped for the fill and
    // removed again on every way out; a row's item data is the ID of the object it selects.
    // A combination without a list definition gives neither columns nor rows.
    void FillPartListGrid(CVoGridRowList& grid, TreeType nTreeType, int nKind);
    // One row a viewpoint, in the project's order, with the marks of the active one, of its
    // drawing and its print-all switch; the installation pages are rebuilt first.
    void FillViewpointGrid(CVoGridRowList& grid);

    // The multiple selection (editing/ProjectSelection.cpp): m_arrSelection holds object IDs in
    // the order they were added; a tree's selected ID ID_MULTIPLE_SELECTION says it is the
    // selection.
    // Appends the ID, or takes it out when it is there already; an ID without an object in the
    // tree is ignored.
    void ToggleSelected(int nID, TreeType nTreeType);
    void ClearSelection();
    int GetSelectionCount() const;
    // The first ID of the multiple selection, -1 when it is empty.
    int GetFirstSelectedId() const;
    // Appends the selected objects that exist in the tree; returns the count of all selected IDs.
    int GetSelectedObjects(std::vector<CVoComponent*>& arrObjects, TreeType nTreeType) const;
    // Whether the select tool draws resize handles: the active viewpoint's switch on
    // installation pages, never elsewhere.
    bool GetShowTrackers(TreeType nTreeType) const;
    // The DeviceType all selected objects share, -1 when they differ or one is Transparent.
    int GetCommonDeviceTypeOfSelection(TreeType nTreeType) const;
    // The value all selected objects share; empty when they differ.
    std::string GetCommonPropertyOfSelection(const std::string& strKey, TreeType nTreeType) const;
    // Each selected object that exists and is not Transparent takes the assembly through
    // ReplaceSelectedPart (graphics replaced); the multiple selection stays.
    bool ReplacePartOfSelection(int nAssemblyID, TreeType nTreeType);
    // Keeps the IDs of objects that belong to the tree (no outputs); one left becomes the single
    // selection, none the empty one.
    void FilterSelection(TreeType nTreeType);
    // Deletes the selected objects, each looked up again since an earlier deletion may have
    // taken it with its cables; installation panels stay, with a message. Nothing is selected
    // afterwards; the views ask first.
    void DeleteSelection(TreeType nTreeType);
    // The group command: a multiple installation selection of groupable objects, none a group.
    bool CanGroupSelection() const;
    // The ungroup command: the selected installation object is a group.
    bool CanUngroupSelection() const;
    // White resets the colours instead; otherwise the symbols of the selected installation
    // objects take the colour. Nothing is selected afterwards.
    void SetSelectionColor(TreeType nTreeType, COLORREF color);
    // After the user's OK, every installation symbol but channels, wall ducts and panels takes
    // the colour of its kind. Nothing is selected afterwards.
    void ResetColors(TreeType nTreeType);
    // Selects all that hangs on the output of the panel; the installation selection is multiple.
    void SelectObjectsOfOutput(int nPanelIndex, int nOutputLinkID);
    // Every installation object and every panel's components get or lose the leading "-" of
    // their device name; the number of panels.
    int SetDeviceNameDashPrefix(bool bAdd);
    // Forward to the active panel; nothing without one.
    void CollectOrphanAccessoryTypes(CStringArray& arrPartnumbers) const;
    void RemoveOrphanAccessories();

    // Part replacement and the default front plate (editing/PartReplacement.cpp). Callers push
    // the undo snapshot before and revert or rebuild after.
    // Panel trees: the active panel's list of parts that may replace the selected node; the
    // installation has none and says so.
    void FillReplacementList(CVoGridRowList& list, TreeType nTreeType, bool bOverride);
    // The selected object takes the assembly: in panel trees through the active panel, in the
    // installation with its channel sizes or its symbol following the new part (unless the
    // graphics are kept). False, with a message where there is one, when it cannot.
    bool ReplaceSelectedPart(int nAssemblyID, TreeType nTreeType, bool bKeepGraphics);
    // The same for every object of the old assembly; false at the first object refused, those
    // handled before keeping the new assembly, so that the caller reverts.
    bool ReplaceAssemblyInComponents(int nOldAssemblyID, int nNewAssemblyID, TreeType nTreeType, bool bKeepGraphics);
    // The front plate becomes the default of its family (DeviceType, CabinetType and
    // FrontPlateType); anything else is ignored.
    void SetDefaultFrontplate(int nAssemblyID);

    // Grouping installation objects (editing/Grouping.cpp). Callers push the undo snapshot
    // before and revert or rebuild after.
    // The members become part of the group object on the page: their symbols join its symbol,
    // their consumer parts (each with its accessories) its assembly, their power its power, and
    // their offsets, angles and mirror states its Grouped... properties; their objects go. A
    // member that is not groupable, has no consumer part of its own or no assembly is left out and
    // keeps its object; one with several consumer parts refuses the whole group.
    bool GroupObjects(int nGroupID, std::vector<int> arrMemberIds, int nPage, TreeType nTreeType);
    // The selected group on the current installation page becomes its members again, at their
    // stored offsets, angles and mirror states. Whether it changed anything.
    bool UngroupSelected();
    // The multiple selection on the current installation page becomes the group of its first
    // object, which is then selected; refused with a message when one of them lies elsewhere.
    bool GroupSelection();

    // What the views' catalog commands change (editing/CatalogCommands.cpp); the views open the
    // dialogs first and run the change in their edit transaction.
    // The favourites' device class for a view of the tree: its own, panel devices on cabinet
    // pages while a front plate is selected, since devices go onto it.
    int GetFavoriteScope(TreeType nTreeType) const;
    // A new object of the assembly: in panel trees through the active panel, which also places it
    // in the cabinet; on the current installation page for the installation. Whether one was made.
    bool InsertComponent(int nAssemblyID, TreeType nTreeType);
    // The selected node's object may give its main part number to the favourites: it exists and
    // is no generic part, no cable and no cabinet part but a cabinet.
    bool CanAddSelectedToFavorites(TreeType nTreeType) const;
    bool AddSelectedToFavorites(TreeType nTreeType);
    bool IsFrontPlateSelected(TreeType nTreeType) const;
    // The IDs of the registered assemblies FillReplacementList offers, in its order.
    std::vector<std::int32_t> CollectReplacementIds(TreeType nTreeType, bool bSetStandard);
    // The active panel's free accessories become the parts: each one the catalog has is
    // registered, joins the standard material and gets its cabinet node. False without a panel.
    bool ReplaceFreePanelAccessories(const CStringArray& arrPartnumbers);

    // Hit-test, snapping, drops and moves of the installation tree (editing/ProjectPicking.cpp).
    // Panel trees go to the active panel throughout and find nothing without one. These are the
    // operations the tools and views call inside their edit transaction.
    // No selected installation object and no panel selection.
    void ClearAllSelections();
    // The object under the client point, which becomes the selection; a click on the selected
    // one of stacked symbols selects the next one below it. A cable also takes the segment hit
    // as its ActiveSegment. Null when nothing is hit.
    CVoComponent* SelectObjectAt(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, CPoint point);
    // Appends clones of the object's graphics on the page: the panel's node graphics, or the
    // installation object's one symbol instance there.
    void CloneObjectGraphics(std::vector<std::unique_ptr<CVoDataCollection>>& arrObjects, int nPage, TreeType nTreeType,
                             int nID) const;
    // The point (page units) snapped to the nearest object vertex; the point as it came without
    // a page. The flag is only ever set.
    CPoint SnapToObjects(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, CPoint point,
                         bool& bSnapped) const;
    // The client point becomes the page point snapped to the nearest vertex of a symbol that is
    // no cable, background or room; the object of that symbol, null when none caught it.
    CVoComponent* SnapToObjectsExceptCables(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType,
                                            CPoint& point) const;
    // Places the selected installation object (or a new copy of it, which becomes the selection)
    // at the client point, turned to the angle, caught by walls and channels, its cables
    // rerouted. A symbol taken from another page leaves its object and the object's children
    // unconnected. False for panel pages and for an object without a symbol.
    bool OnDropSelectedByPoint(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, CPoint point,
                               bool bCopy, float angle);
    // Dropped or pasted IDs at a tree node: object IDs move their nodes below it, assembly IDs
    // make new objects there. False, with a message, for a node in a moved node's own branch.
    bool OnDropComponent(bool bCopy, const DroppedIds& data, CVoNode* pTarget, TreeType nTreeType);
    // The same below the panel object of the panel index, each object linked to the output.
    bool DropOnPanelOutput(const DroppedIds& data, int nPanelIndex, int nOutputLinkID);
    // Appends the start node (when its ID is listed) and then its descendants, depth first in
    // child order, whose IDs are in the array.
    void CollectNodesByIds(CVoNode* pStart, const std::vector<int>& arrIds, std::vector<CVoNode*>& arrNodes) const;
    // A Panel, Consumer, Reference or ConnectionPoint loses its cables, its source and its output
    // link: its node goes back below the root. False when the ID has no node.
    bool DisconnectObject(int nID);
    // The object's node moves below the source's, without its cables and its output link. False
    // when either has no node, and with a message when the source lies in the object's branch.
    bool ConnectObjects(int nSourceID, int nObjectID);
    // The selected node swaps with its previous or next sibling; false when it cannot.
    bool MoveSelectedUp(TreeType nTreeType);
    bool MoveSelectedDown(TreeType nTreeType);
    // The active panel's opening of the front plate under the client point; null without one.
    CVoNode* FindFrontPlateSectionAt(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType,
                                     CPoint point, int nFrontPlateID);

    // Connection markers and the show-connections switch (editing/ConnectionMarkers.cpp).
    // The active viewpoint's switch of the logical connections; false without an active viewpoint.
    bool GetShowConnections() const;
    // The object whose cabling marker contains the page point, -1 when none.
    int FindConnectionMarkerAt(CPoint point) const;

    // Installation page management and alignment (editing/InstallationPages.cpp). The views
    // push the undo snapshot before and rebuild the pages after each of these.
    // After the user's OK, deletes every object shown on the current page and then the page;
    // the last page is only emptied. An object the user keeps (a panel) stops the deletion
    // there, with a message. False, and nothing changed, when the user cancelled or there is
    // no current page.
    bool DeleteInstallationPage();
    // The installation page of the index swaps with the next or the previous one; false, and
    // no order changed, when that page does not exist or the kind is not TREE_INSTALLATION.
    bool MovePageForward(int nPage, TreeType nTreeType);
    bool MovePageBackward(int nPage, TreeType nTreeType);
    // The current page's content moved to the page origin, which becomes (0,0): the page sized
    // to it, or keeping its size; every object on it stores its new "Position".
    void FitPageToContents();
    void AlignContentsToPage();
    // The multiple installation selection lined up with the first selected object that has a
    // symbol on the current page: mode 0 left, 1 centre, 2 right, 3 top, 4 middle, 5 bottom
    // (pages have y up, so the top is the larger y).
    void AlignSelection(int nMode, TreeType nTreeType);
    // A multiple installation selection without rooms, cables and graphics.
    bool CanAlignSelection(TreeType nTreeType) const;
    // Expands or collapses the installation node's branch, and with it the circuit-tree nodes
    // of the outputs of every panel in it.
    void ExpandInstallationBranch(TreeType nTreeType, CVoNode* pNode, bool bExpand);

    // Turning and mirroring the selected symbol, background drawings and tag texts
    // (editing/SelectionTransforms.cpp).
    // The single selected installation object's symbol on the current page turned by 90
    // degrees about its reference point, mode 0 to the right, 1 to the left, with its Angle.
    void RotateSelection(TreeType nTreeType, int nMode);
    // The same mirrored, mode 0 across the vertical axis, 1 across the horizontal one, with its
    // "Mirror" switched.
    void MirrorSelection(TreeType nTreeType, int nMode);
    // A drawing file as the page's background drawing, the current installation page then
    // fitted to its content; false, with the loader's message, when the file does not load.
    bool InsertBackground(const std::filesystem::path& path, int nPage, TreeType nTreeType);
    // The page point of the tag text nearest to the client point within the snap size, with its
    // object written and the flag set; the point as it came without a page.
    CPoint SnapToTagText(CDeviceContext& dc, const CRect& client, int& nObjectID, int nPage, TreeType nTreeType,
                         CPoint point, bool& bFound) const;

    // The legend, the missing outputs and the defaults of inserted parts
    // (editing/LegendAndOutputs.cpp).
    // Every installation page gets a new legend of the consumer symbols it shows, 5 m left of
    // its content, in place of its old one, and is fitted to its content; only for
    // TREE_INSTALLATION. The kind is given back.
    TreeType InsertLegend(TreeType nTreeType);
    // Panel trees: the active panel's missing outputs. The installation: every Panel, Consumer,
    // Reference and ConnectionPoint fed by a panel object without an output gets a new output in
    // that panel's circuit tree. The edit around it takes the undo snapshots of the panels changed.
    void InsertMissingOutputs(TreeType nTreeType);
    // "GeneralPanelManufacturer" for the panel trees, "GeneralInstallationManufacturer" for the
    // installation, trimmed; empty for other trees.
    std::string GetDefaultManufacturer(TreeType nTreeType) const;

    // Nodes the tools and views add (editing/ProjectNodes.cpp).
    // A new object of the assembly in the tree: the active panel's component for the panel trees,
    // an installation object (with its symbol on the current page) for the installation tree;
    // null for another tree, without an active panel, or when it cannot be made.
    CVoNode* AddComponentNode(int nAssemblyID, TreeType nTreeType);
    // Deletes the installation tree's node of the selected installation ID (a panel object after
    // the question); false when the user kept it or nothing is selected.
    bool DeleteSelectedInstallationNode();

    // The symbols bar's devices (editing/SymbolEntries.cpp). A page of the circuit or the
    // installation lists: the visible generic assemblies of the page's device group, ordered by
    // their sort key; the plans' full list adds channels and building elements. The cabinet
    // list is the active panel's standard material. The symbols bar's list shows them
    // (CVoSymbolListCtrl::FillEquipmentListCtrl).
    std::vector<SymbolEntry> ListSymbolEntries(TreeType nTreeType, int nPage, bool bFullList) const;
    // The first nPages pages of the list at once, in one walk of the assemblies.
    std::vector<std::vector<SymbolEntry>> ListSymbolPages(TreeType nTreeType, int nPages, bool bFullList) const;

    // Symbol editing (editing/SymbolEditing.cpp): the project as the editor of one symbol file,
    // held as its only installation page. The kind of a symbol file says how its page is laid out.
    static constexpr int kCircuitSymbol = 0;
    static constexpr int kInstallationSymbol = 2;
    static constexpr int kOtherSymbol = 255;
    // The kind of a symbol file by the folder it lies in.
    static int SymbolKindOfPath(const std::string& strPath);
    // An emptied project with its viewpoint and one empty symbol page.
    void NewSymbol();
    // An emptied project with its viewpoint and one page holding the file's drawing; false,
    // leaving no page, when the file does not load.
    bool OpenSymbol(const std::string& strPath, int nKind);
    // Writes the first installation page as a symbol file whose origin is (0,0), from a moved
    // copy, so the page never moves. False, reported, without a page or when writing fails.
    bool SaveSymbol(const std::string& strPath) const;
    // Clear, and what a cleared project still keeps of the one before: selection and indices.
    void ClearForSymbol();

    // Find component (editing/FindComponent.cpp).
    // Selects the object after the selected one whose DeviceName matches (wrapping to the first);
    // for the installation the index of the first page that shows it, else -1 and the selection
    // as it was. The panel trees search the active panel, the category tree its top level.
    int FindNextComponentByName(const std::string& strText, bool bMatchCase, bool bWholeWords, TreeType nTreeType);
    // Whether a device name matches: whole words compare the whole name, otherwise the text is a
    // part of it; without match case both are case-folded (UTF-8).
    static bool DeviceNameMatches(const std::string& strName, const std::string& strText, bool bMatchCase,
                                  bool bWholeWords);

    // Another part or other additives for placed objects (editing/PartChange.cpp). Both ask
    // through the catalog dialogs and, for a part several objects use, whether all take it; they
    // run inside the caller's edit transaction of the tree, which refuses on 0. 1 when changed.
    int ChangePartNumber(TreeType nTreeType);
    int ConfigureAdditionalCodes(TreeType nTreeType);

    // User-defined parts of the catalog (catalog/UserDatabase.cpp). Each goes through the
    // properties dialog, changes the catalog at once and writes the user database; true when the
    // catalog changed. Their object is the selected one of the tree.
    // A new accessory part of the tree's kind.
    bool AddUserPart(TreeType nTreeType);
    // The selected object's part becomes a user-defined one with the edited values laid over its
    // record; the project's copy follows.
    bool ModifyUserPart(TreeType nTreeType);
    // A new user-defined part from the selected object's, under the part number the user gives.
    bool CopyUserPart(TreeType nTreeType);
    // The selected object's part leaves the catalog when its catalog record is user-defined; the
    // project's copy stays, no longer user-defined, for the objects that use it.
    bool DeleteUserPart(TreeType nTreeType);
    // Writes the catalog's user-defined parts as the workbook User.xml of the user's Databases
    // folder (or of the path), replacing the file only once it is written whole, and tells the
    // user it is updated; a write that fails is reported instead (output/UserDatabase.cpp).
    static bool SaveUserDatabase();
    static bool SaveUserDatabase(const std::string& strPath);

    // Building-element snapping (editing/BuildingSnap.cpp). The position a moving instance of
    // the DeviceType takes near walls and channel pieces of the installation page; the proposed
    // position for other kinds, pages and types. The object met and the caught point are
    // written when something catches.
    CPoint SnapToWallsAndChannels(const CVoDataCollection& moving, int nDeviceType, int nOwnId, int nPage,
                                  TreeType nTreeType, CPoint pointer, CPoint proposed, int* pSnappedId,
                                  CPoint* pCaught);
    // The second point with x and/or y caught by wall or channel edges near the first.
    CPoint SnapResizeToWallsAndChannels(int nDeviceType, int nOwnId, int nPage, TreeType nTreeType, CPoint first,
                                        CPoint second);

private:
    // Private helpers of output/Printing.cpp.
    class PrintStateRestorer;
    // The document pages printed each on the switch of its index, the last switch for the
    // further pages; the pages are deleted after.
    void PrintDocument(CDeviceContext& dc, const CRect& rect, std::initializer_list<const char*> switches);
    // The panel data page and the power-loss lists, where the build offers the power loss and
    // the switch is on; the declaration of conformity after them when asked.
    void PrintPanelPowerLossDocuments(CDeviceContext& dc, const CRect& rect, bool bDeclaration);
    // The panel's documents and drawings built and printed, its power-loss documents after them.
    void PrintPanel(CDeviceContext& dc, const CRect& rect, int nPanelIndex, bool bDeclaration);

    // Private helpers of engineering/PanelCommands.cpp.
    // The panel of the index leaves the array; the objects of later panels follow it down.
    void RemovePanel(int nIndex);

    // The steps of RebuildPages (pages/PageRebuild.cpp), in the order it takes them.
    void DeleteGeneratedPanelPages();
    void LayOutActivePanel();
    void RefreshQuantities();
    void SyncViewpointCategories();
    void RefreshLinksAndOutputs();
    void RefreshInstallationPages(const std::vector<int>* pKnownCategories = nullptr);
    void RegenerateCircuitDiagrams();
    void RegenerateCabinetDrawings();

public:
    // Installation objects (InstallationObjects.cpp).
    // A new object gets its node as the last child of the installation root and the lowest free
    // ID. The collections given to AddGraphic, AddRoom and AddCable go to the page when the
    // result is true; on false they stay the caller's.
    // The new object's node, null when it cannot be made. The selection is left as it is.
    CVoNode* AddInstallationObject(int nAssemblyID, int nTemplateID);
    // The object's symbol from the symbol cache, or a grey box of its size, on the page.
    void AddObjectSymbol(CVoPaper& page, int nObjectID);
    bool AddGraphic(CVoDataCollection* pGraphic, CVoPaper& page);
    bool AddRoom(CVoDataCollection* pOutline, CVoPaper& page);
    // A horizontal channel piece from the start point at the angle (degrees), joined to the wall
    // or channel piece the start point lies on.
    bool AddChannel(double dLength, double dStartX, double dStartY, double dAngle, int nStartObjectID);
    // The route from the second object to the first, its source, becomes the second object's
    // cable, replacing the cables it had.
    bool AddCable(CVoDataCollection* pRoute, CVoPaper& page, int nFirstID, int nSecondID);
    bool AddCategory(const std::string& strName);
    void SetDefaultCategory();
    void FillTree(ITreeControl& tree, TreeType nTreeType);
    // Recounts the quantities of assemblies and part records and the lengths of the cables; the
    // devices of the panels counted and of the installation are named anew. Whether the names
    // are settled: naming the same devices again, unchanged, would leave every name and number
    // as it is (RunAnnotation).
    bool UpdateQuantities(bool bAllPanels);
    // The quantities a count left on the assemblies and the part records, to be put back.
    struct CountedQuantities {
        std::vector<std::tuple<CVoAssembly*, std::int32_t, std::int32_t>> assemblies;
        std::vector<std::pair<CVoEquipment*, std::int32_t>> records;
    };
    // The same count of all panels, which also works out what counting the active panel alone
    // would leave, had it counted and named nothing new (RecountQuantities(false) right after).
    bool UpdateQuantities(CountedQuantities& activeAlone);
    void RestoreQuantities(const CountedQuantities& quantities);
    // The same count without naming anew, for when a count whose names were settled named those
    // panels and the installation, and nothing changed since.
    void RecountQuantities(bool bAllPanels);
    // "Position" := the reference point of the object's symbol; the result is the origin of the
    // page that shows it, (0,0) when none does.
    CPoint StoreSymbolPosition(CVoComponent* pObject, TreeType nTreeType);
    // Deletes the child nodes of Cables with their objects and symbols.
    void DeleteChildCables(CVoNode* pNode);
    // Moves the installation nodes of the IDs below the target; a node that changes parent loses
    // its cables and every moved object its output link. False when no ID has a node.
    bool MoveInstallationNodes(CVoNode* pTarget, const std::vector<int>& arrIds, TreeType nTreeType);

private:
    // One node of MoveInstallationNodes, found already; nothing when it would go below its own
    // branch.
    void MoveInstallationNode(CVoNode* pNode, CVoNode* pTarget);
    // UpdateQuantities, naming the devices or not; whether the names are settled.
    bool CountQuantities(bool bAllPanels, bool bName, CountedQuantities* pActiveAlone = nullptr);
    // The assemblies' counts onto their parts, and what is counted by length into metres.
    void FinishQuantities();
    CountedQuantities TakeQuantities() const;

public:
    // Cable routes (CableRoutes.cpp).
    // The ID of the object's source: its parent node's, when that is a Panel, Consumer,
    // Reference or ConnectionPoint; -1 otherwise or without a node.
    int GetSourceObjectId(int nID) const;
    // After the object moved: its own cables start at it again, and those of the objects it
    // feeds end at it, with their lengths recomputed.
    void RerouteCablesOfObject(CVoComponent* pObject, TreeType nTreeType);
    void MoveCableEnd(CVoNode* pCableNode, CPoint point, bool bStart);
    // Recomputes the segments and lengths of the cables attached to the object (for a cable,
    // those of the object it hangs below).
    void UpdateCablesOfObject(CVoComponent* pObject, TreeType nTreeType);
    // The same for the object of that ID, its nodes found in an index of the installation tree,
    // for walks over every object.
    void UpdateCablesOfObject(int nID, const std::map<int, CVoNode*>& nodes);

private:
    void UpdateCablesAtNode(const CVoNode& objectNode, const CVoComponent& updated,
                            const std::function<const CVoNode*(int)>& findNode);

public:
    // Showing properties (editing/ProjectProperties.cpp).
    // Fills the window's list with the rows of the object as the kind says, keeping the user's
    // selected row and the groups' expanded states across objects; with no object the list is
    // emptied, and for the panel trees shows the active panel's settings. Kind 1 with an object,
    // and kind -2 without a multiple selection in the tree, leave the list as it was.
    void ShowObjectProperties(CVoObject* pObject, PropertyObjectKind nKind, IPropertyListWindow* pList,
                              TreeType nTreeType);
    // The project's settings in three groups.
    void FillProjectPropertyList(CVoPropertyList& list);
    // The active panel's settings with the project-level rows; empty without an active panel.
    void FillPanelPropertyList(CVoPropertyList& list);
    // Mode 1 the active panel's technical data, another mode its settings, for the panel trees;
    // empty for any other tree or without an active panel.
    void FillPanelDocumentPropertyList(IPropertyListWindow& list, TreeType nTreeType, int nMode);
    // The ObjectType whose rows were shown last, 0 when the last call left the list empty.
    int GetShownPropertyObjectType() const noexcept { return m_nShownPropertyObjectType; }
    // The drawing element shown last, only while the current installation page still holds it.
    CVoData* GetShownDrawingElement() const;
    // Pages replaced (undo, redo, open, new) leave no element to edit or delete.
    void ForgetShownDrawingElement() noexcept
    {
        m_pShownDrawingElement = nullptr;
        m_pShownElementPage = nullptr;
    }
    // Deletes the shown element from the current installation page; false when the page does
    // not hold it.
    bool DeleteShownDrawingElement();
    // The choices a shown installation object offers: its panel's outputs, the other References.
    void PrepareInstallationOptions(CVoComponent& object);

    // Saves and restores a shown list's selected row and its groups' expanded states ("On" or
    // "Off" per group caption) in a map of the project. A strict restore selects the row of the
    // saved key and data word, any other the first row of the saved key.
    class CPropListSettings {
    public:
        static void Save(const IPropertyListWindow& window, PropertyMap& map);
        static void Restore(IPropertyListWindow& window, const PropertyMap& map, bool bStrict = true);
    };

    // Property edits (PropertyEdits.cpp).
    void ApplyComponentProperty(CVoComponent* pComponent, const std::string& strKey, const std::string& strValue,
                                TreeType nTreeType);

    // The project file (ProjectFile.cpp).
    // Storing writes the body and runs the steps that follow a save. Loading reads the whole body
    // into a light project first and throws ArchiveException (or FileException) for a damaged or
    // newer file, leaving this project as it was; only a complete read replaces the collections,
    // and the steps that follow an open run on them.
    void Serialize(Archive& ar) override;
    // Serialize for loading, reporting instead of throwing: false with the reason in strError.
    bool LoadFrom(Archive& ar, std::string& strError);
    // The assemblies and part records that the catalog copied into the project since it was
    // opened, saved or emptied, and that were not there before. A copy is made when the user picks
    // a part, before the edit that places it, so no undo snapshot holds it: a store leaves out those
    // that nothing uses any more (an insertion undone), and the file is as it was.
    struct CatalogCopies {
        std::set<std::uint16_t> assemblies;
        std::set<std::string> records;
    };
    // The keys the maps hold now, for NoteCatalogCopies after the copy.
    CatalogCopies GetRegisteredKeys() const;
    // Notes what the maps hold now and did not hold before as the catalog's copies.
    void NoteCatalogCopies(const CatalogCopies& before);
    // What a store leaves out, the quantities counted first: the grouped assemblies that no object
    // or panel component is made of and that count nothing, the noted copies that no object,
    // panel component or standard material uses, and the noted part records that no assembly
    // left names.
    CatalogCopies GetUnusedOnStore();
    // Deletes what GetUnusedOnStore gives, the unused grouped assemblies and the catalog copies
    // no longer named; forgets every note.
    void PurgeUnusedGroups();
    // A version text's leading number, 0 when it has none.
    static int ParseFileVersion(const std::string& strVersion);
    // Items 2 to 12 of the body as they are, without the steps around them.
    void SerializeCollections(Archive& ar);
    // The parts of Serialize: the body read in full and taken over, the root IDs and indices
    // both directions reset, the steps after an open and the migrations of older versions.
    void LoadBody(Archive& ar);
    void ResetRootsAndIndices(bool bLoading);
    void RunStepsAfterLoading(int nVersion);
    void MigrateFileVersion(int nVersion);
    void MigrateInstallationKinds();
    void MovePanelLinkedObjects();
    void MigrateCablesBelowReferences();

    // The options sheet's pages (editing/OptionsPages.cpp). The appliers take a yes/no value as
    // the list shows it ("Attivo", "Disattivo").
    // The default sets of the kinds, applied to the set of the row's kind; a fixation height is
    // kept as millimetres with two decimals. True.
    // Each filler keeps the user's place in the window's list (CPropListSettings): the selected
    // row and the collapsed groups stay as they were; the Defaults page, whose keys repeat in
    // every kind, finds its row by key and kind.
    void FillDefaultsPage(IPropertyListWindow& window);
    bool ApplyDefaultsPage(const class CVoBaseProp& row);
    // The print-all switches: on unless the setting is "Disattivo" (a missing one is on).
    void FillPrintManagerPage(IPropertyListWindow& window);
    void FillGeneralPage(IPropertyListWindow& window);
    // Stores the setting and carries out what follows from it; the two annotation switches ask
    // first and, refused, store nothing.
    void ApplySettingsProperty(const std::string& strKey, const std::string& strValue);

    // Undo snapshots and the undo stacks (editing/ProjectUndo.cpp).
    std::unique_ptr<CVoProject> CreateSnapshot() const;
    // Replaces the installation data by copies of the snapshot's; the current installation page
    // index stays, but moves to the last page when the restored pages end before it.
    void RestoreSnapshot(const CVoProject& snapshot);
    // TREE_CIRCUIT and TREE_CABINET go to the active panel's stacks (nothing without one),
    // TREE_INSTALLATION and TREE_CATEGORY to the project's; any other tree does nothing and the
    // queries answer false.
    void PushUndo(TreeType nTreeType);
    void PushRedo();
    void Undo(TreeType nTreeType);
    void Redo(TreeType nTreeType);
    // Undo that leaves no redo entry behind, for an edit given up after its PushUndo.
    void RevertLastChange(TreeType nTreeType);
    bool CanUndo(TreeType nTreeType) const;
    bool CanRedo(TreeType nTreeType) const;
    // The number PushUndo gave the newest installation snapshot, 0 without one: an edit spread
    // over several clicks gives itself up only while its own snapshot is still the newest.
    std::uint64_t GetTopUndoSerial() const;
    // Deletes every snapshot of both stacks.
    void ClearUndoRedo();
    // A multiple selection in that tree gives way to no selection, as after every undo step.
    void DissolveMultipleSelection(TreeType nTreeType);

    // Members, in the order the model names them. The code of the project's other parts
    // (documents, views, tools, panel engineering) reaches them directly.
    std::string m_strVersion;
    PartRecordMap m_mapPartRecords;
    AssemblyMap m_mapAssemblies;
    PanelArray m_arrPanels;
    PropertyMap m_mapProperties;
    PageArray m_arrDocumentPages;
    PropertyMap m_mapPrices;
    PageArray m_arrInstallationPages;
    CVoNode m_nodeCategoryTree{ID_NONE};
    ViewpointArray m_arrViewpoints;
    PropertyMap m_mapPropListState;
    DefaultSetMap m_mapDefaultSets;
    // Markers drawn while cabling; not owned, only emptied.
    std::map<std::uint16_t, CVoDataCollection*> m_mapConnectionMarkers;
    std::vector<std::int32_t> m_arrSelection;
    std::int32_t m_nActivePanel = -1;
    SnapshotStack m_arrUndo;
    SnapshotStack m_arrRedo;
    // The live project counts its installation snapshots; a snapshot keeps its number.
    std::uint64_t m_nUndoSerial = 0;
    CatalogCopies m_catalogCopies;
    std::int32_t m_nActiveViewpoint = 0;
    std::int32_t m_nSelectedInstallationId = ID_NONE;
    ComponentMap m_mapInstallationObjects;
    CVoNode m_nodeInstallationTree{ID_NONE, CVoNode::IndexedRoot{}};
    // The last settled naming of the installation (CountQuantities); a copy starts without.
    AnnotationRecord m_installationNaming;
    std::int32_t m_nCurrentInstallationPage = 0;
    bool m_bFillingTree = false;
    // What ShowObjectProperties showed last; the element is only compared, never reached, unless
    // the page it was shown on is current and still holds it.
    int m_nShownPropertyObjectType = 0;
    CVoData* m_pShownDrawingElement = nullptr;
    const CVoPaper* m_pShownElementPage = nullptr;
};
