#pragma once

#include <cstdint>
#include <string>

class CVoPropertyList;

// A window that shows a property list (the properties bar, a property view). The core fills the
// list and asks the window to show it again; the window hands edits back by itself.
class IPropertyListWindow {
public:
    virtual ~IPropertyListWindow() = default;

    virtual CVoPropertyList& GetList() = 0;
    // While hidden the window shows nothing of the list, so a fill can replace every row; Show
    // displays the list's rows as they are then.
    virtual void Hide() = 0;
    virtual void Show() = 0;

    // The selected row, told by its key and data word; an empty key when none is selected.
    virtual std::string GetSelectedKey() const = 0;
    virtual int GetSelectedDataWord() const = 0;
    // Selects the first row of that key and data word, when the list has one.
    virtual void SelectRow(const std::string& strKey, int nDataWord) = 0;
};
