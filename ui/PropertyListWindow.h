#pragma once

#include <memory>
#include <string>

#include "drawing/PropertyListWindow.h"
#include "ui/PropertyGridAdapter.h"

class wxPropertyGrid;

// A property list the core fills, shown in a wxPropertyGrid. A fill that leaves the rows as they
// were shown (the same captions, keys, values and states) keeps the grid as it is, with an open
// editor and the scroll position, and only ties the cells to the new rows; any other fill builds
// the grid anew.
class CVoPropertyListWindow final : public IPropertyListWindow {
public:
    explicit CVoPropertyListWindow(wxPropertyGrid* pGrid);

    CVoPropertyList& GetList() override { return m_adapter.GetList(); }
    void Hide() override { m_bHidden = true; }
    void Show() override;
    std::string GetSelectedKey() const override;
    int GetSelectedDataWord() const override;
    void SelectRow(const std::string& strKey, int nDataWord) override;

    CVoPropertyGridAdapter& GetAdapter() noexcept { return m_adapter; }
    // How many fills built the grid anew rather than only tying the cells to the new rows.
    int GetRebuildCount() const noexcept { return m_nRebuilds; }

private:
    CVoBaseProp* FindSelectedRow() const;

    // Selects the row of that key and data word once the event that filled the bar has ended.
    void SelectKeyedRow(const std::string& strKey, int nDataWord);

    CVoPropertyGridAdapter m_adapter;
    std::string m_strShown;
    std::string m_strSelectKey;
    int m_nSelectDataWord = 0;
    bool m_bSelectPending = false;
    bool m_bHidden = false;
    int m_nRebuilds = 0;
};
