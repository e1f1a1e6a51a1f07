#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/panel.h>

#include "model/TreeType.h"

class CVoDoc;
class wxNotebook;

// Which pages the symbols bar shows, following the central view.
enum SymbolMode : int { SYMBOLS_CIRCUIT = 0, SYMBOLS_CABINET = 1, SYMBOLS_INSTALLATION = 2 };

// The mode and the full list the view of the id asks of the symbols bar.
SymbolMode SymbolModeOfView(int nViewId, bool& bFullList);

// The images the bar's pages share: the devices' symbols drawn at icon size, each drawn once.
struct SymbolImages {
    wxImageList large{40, 40, true, 1};
    std::map<std::string, int> cache;
};

// One page of the symbols bar: the devices of one group as icons, or the last page as a report
// list. An item's data is its assembly ID. A press and a move of more than 5 pixels drags the
// device; a click with Ctrl (or in click mode) or a double click on the plans starts the Add
// tool, a double click elsewhere inserts the device into the panel.
class CVoSymbolListCtrl final : public wxListCtrl {
public:
    CVoSymbolListCtrl(wxWindow* parent, wxWindowID id, bool bReport);

    // Fills the page for the document's current view; the last two hold the images.
    void Fill(CVoDoc& document, int nPage, bool bFullList, SymbolImages& images);
    // The report list sorts by description, part number, manufacturer or device type.
    void SortByColumn(int nColumn);
    TreeType GetTreeType() const noexcept { return m_nTreeType; }
    bool IsDragArmed() const noexcept { return m_bArmed; }

    // How a drag runs: the toolkit's drag and drop; tests take the data where it would go.
    using DragRunner = std::function<unsigned(wxWindow& source, std::string_view strFormat,
                                              const std::vector<std::uint8_t>& bytes, unsigned nAllowed)>;
    void SetDragRunner(DragRunner runner) { m_runDrag = std::move(runner); }

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnFocus(wxFocusEvent& event);
    // The assembly of the one selected item; -1 without exactly one.
    int SelectedAssembly() const;
    void InsertSelected(int nAssemblyID);
    void ShadeRows();

    CVoDoc* m_pDocument = nullptr;
    TreeType m_nTreeType = TREE_INSTALLATION;
    bool m_bReport;
    bool m_bArmed = false;
    wxPoint m_press;
    DragRunner m_runDrag;
};

// The bar of device symbols on tabbed pages, tabs at the bottom.
class CVoSymbolsBar final : public wxPanel {
public:
    CVoSymbolsBar(wxWindow* parent, const wxSize& size);

    // Rebuilds the pages for the mode and fills each for the document; the tab of each mode is
    // kept from one visit to the next.
    void SetSymbolMode(CVoDoc& document, bool bFullList, SymbolMode nMode);
    // A new or opened project draws its symbols anew: the cache and the images go.
    void ResetImages();
    SymbolMode GetSymbolMode() const noexcept { return m_nMode; }
    wxNotebook& GetTabs() const noexcept { return *m_pTabs; }
    const std::vector<CVoSymbolListCtrl*>& GetPages() const noexcept { return m_arrPages; }
    const SymbolImages& GetImages() const noexcept { return m_images; }

private:
    void CreatePages();

    wxNotebook* m_pTabs = nullptr;
    std::vector<CVoSymbolListCtrl*> m_arrPages;
    SymbolImages m_images;
    int m_arrTab[3] = {0, 0, 0};
    SymbolMode m_nMode = SYMBOLS_INSTALLATION;
};
