#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Object.h"
#include "platform/Types.h"

// The data words of the rows that stand for no one object: a multiple selection built for any
// scope but a panel tree, or for a panel tree. They lie above every ObjectType, so a row of an
// object is never taken for one of a selection.
enum RowDataWord : int { DATAWORD_NONE = 0, DATAWORD_SELECTION = 16, DATAWORD_PANEL_SELECTION = 17 };
static_assert(static_cast<int>(DATAWORD_SELECTION) > static_cast<int>(OBJECT_VIEWPOINT),
              "the selection data words lie above the object types");

// Whether a row's data word stands for the project: its own ObjectType, or any word above the
// selection's.
constexpr bool IsProjectDataWord(int nDataWord)
{
    return nDataWord == OBJECT_PROJECT || nDataWord > DATAWORD_PANEL_SELECTION;
}

// The value of a property row: nothing (group captions), a text, a yes/no flag or a colour.
using PropVariant = std::variant<std::monostate, std::string, bool, COLORREF>;

// The row's value as text, the way the appliers read it: a text unchanged, a yes/no value "-1"
// for yes and "0" for no, a colour as its COLORREF number ("%ld"), nothing as the empty text.
std::string PropVariantToText(const PropVariant& value);

// One row of a property list: a group caption or a value row. Besides what every row of the
// list holds (caption, value, description, enabled and editable state, choices, sub-rows and a
// user data word that reaches the object behind the row), it carries the program's three
// fields: the data word (the ObjectType of the object the row shows, a RowDataWord for the rows
// of a multiple selection, 0 where no model object stands behind the row), the kind code (0 group
// caption, 1 text or category, 2 yes/no, 3 colour) and the property key that an edit applies to.
class CVoBaseProp {
public:
    // Group form: no value, data word 0, kind code 0, empty key.
    explicit CVoBaseProp(std::string strCaption);
    // Value form: no description, user data 0.
    CVoBaseProp(std::string strCaption, PropVariant value, int nDataWord, int nKindCode, std::string strKey);
    virtual ~CVoBaseProp();

    CVoBaseProp(const CVoBaseProp&) = delete;
    CVoBaseProp& operator=(const CVoBaseProp&) = delete;

    int GetDataWord() const noexcept { return m_nDataWord; }
    int GetKindCode() const noexcept { return m_nKindCode; }
    std::string GetKey() const { return m_strKey; }

    bool IsGroup() const noexcept { return m_bGroup; }

    const std::string& GetName() const noexcept { return m_strName; }
    void SetName(std::string strName) { m_strName = std::move(strName); }

    const PropVariant& GetValue() const noexcept { return m_varValue; }
    void SetValue(PropVariant value) { m_varValue = std::move(value); }
    std::string GetValueText() const { return PropVariantToText(m_varValue); }

    const std::string& GetDescription() const noexcept { return m_strDescription; }
    void SetDescription(std::string strDescription) { m_strDescription = std::move(strDescription); }

    // A disabled row is read-only: shown greyed, never edited.
    void Enable(bool bEnable = true) noexcept { m_bEnabled = bEnable; }
    bool IsEnabled() const noexcept { return m_bEnabled; }

    // With editing not allowed, the row's text cannot be typed: it is chosen from the options
    // (or, for a category row, with the picker button).
    void AllowEdit(bool bAllow = true) noexcept { m_bAllowEdit = bAllow; }
    bool IsAllowEdit() const noexcept { return m_bAllowEdit; }

    void AddOption(std::string strOption) { m_arrOptions.push_back(std::move(strOption)); }
    void RemoveAllOptions() noexcept { m_arrOptions.clear(); }
    std::size_t GetOptionCount() const noexcept { return m_arrOptions.size(); }
    const CStringArray& GetOptions() const noexcept { return m_arrOptions; }

    // The user data word; the fillers put a pointer to the object behind the row here.
    void SetData(std::uintptr_t dwData) noexcept { m_dwData = dwData; }
    std::uintptr_t GetData() const noexcept { return m_dwData; }
    template <class T>
    void SetDataPtr(T* pObject) noexcept
    {
        m_dwData = reinterpret_cast<std::uintptr_t>(pObject);
    }
    template <class T>
    T* GetDataPtr() const noexcept
    {
        return reinterpret_cast<T*>(m_dwData);
    }

    // Takes ownership of the row and returns it; the row is deleted with this one.
    CVoBaseProp* AddSubItem(std::unique_ptr<CVoBaseProp> pItem);
    std::size_t GetSubItemsCount() const noexcept { return m_arrSubItems.size(); }
    CVoBaseProp* GetSubItem(std::size_t nIndex) const noexcept;
    CVoBaseProp* GetParent() const noexcept { return m_pParent; }

    void Expand(bool bExpand = true) noexcept { m_bExpanded = bExpand; }
    bool IsExpanded() const noexcept { return m_bExpanded; }

    // A row with a button (the category picker) runs OnClickButton when the button is pressed.
    virtual bool HasButton() const { return false; }
    virtual void OnClickButton() {}

private:
    std::string m_strName;
    PropVariant m_varValue;
    std::string m_strDescription;
    bool m_bGroup = false;
    bool m_bEnabled = true;
    bool m_bAllowEdit = true;
    bool m_bExpanded = true;
    CStringArray m_arrOptions;
    std::uintptr_t m_dwData = 0;
    CVoBaseProp* m_pParent = nullptr;
    std::vector<std::unique_ptr<CVoBaseProp>> m_arrSubItems;

    int m_nDataWord = 0;
    int m_nKindCode = 0;
    std::string m_strKey;
};
