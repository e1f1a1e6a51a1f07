/*
 * Keeps a real property list together with visibility and selection in public fields, which a test
 * can set beforehand or check afterwards.
 */
#pragma once

#include <string>

#include "drawing/PropertyList.h"
#include "drawing/PropertyListWindow.h"

// Stands in for the properties bar: holds the list and records how the core used it.
class RecordingListWindow final : public IPropertyListWindow {
public:
    CVoPropertyList& GetList() override { return list; }
    void Hide() override
    {
        // Counted even when already hidden, so repeated calls show up.
        ++nHides;
        bHidden = true;
    }
    void Show() override
    {
        ++nShows;
        bHidden = false;
    }
    std::string GetSelectedKey() const override { return strSelectedKey; }
    int GetSelectedDataWord() const override { return nSelectedDataWord; }
    void SelectRow(const std::string& strKey, int nDataWord) override
    {
        // Stored without a look-up in the list, so the row need not exist.
        strSelectedKey = strKey;
        nSelectedDataWord = nDataWord;
    }

    CVoPropertyList list;
    std::string strSelectedKey;
    int nSelectedDataWord = 0;
    int nHides = 0;
    int nShows = 0;
    bool bHidden = false;
};
