#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CVoObject;

// One row of a grid view (assembly view, bills of materials): a text per column, an image on its
// first cell, the object the row stands for and its child rows, which the row owns. The object is
// not owned; a view drops its rows before the objects change.
class CVoGridRow {
public:
    // No image on the first cell.
    static constexpr int kNoImage = -1;

    CVoGridRow() = default;
    CVoGridRow(const CVoGridRow&) = delete;
    CVoGridRow& operator=(const CVoGridRow&) = delete;
    ~CVoGridRow();

    // Sets the text of the column; the row grows to hold it.
    void SetText(std::size_t nColumn, std::string strText);
    // The texts of the columns from the first on; the row's other texts go.
    void SetTexts(std::vector<std::string> arrTexts) noexcept { m_arrTexts = std::move(arrTexts); }
    // Empty for a column the row has no text in.
    const std::string& GetText(std::size_t nColumn) const noexcept;
    std::size_t GetColumnCount() const noexcept { return m_arrTexts.size(); }

    void SetImage(int nImage) noexcept { m_nImage = nImage; }
    int GetImage() const noexcept { return m_nImage; }
    // An image on a later cell (a switch shown as a mark); column 0 is the row's image.
    void SetCellImage(std::size_t nColumn, int nImage);
    int GetCellImage(std::size_t nColumn) const noexcept;

    void SetObject(CVoObject* pObject) noexcept { m_pObject = pObject; }
    CVoObject* GetObject() const noexcept { return m_pObject; }

    // A number the filler gives the row (an assembly ID), -1 when none; rows that outlive the
    // objects they list name them by it.
    void SetItemData(int nData) noexcept { m_nItemData = nData; }
    int GetItemData() const noexcept { return m_nItemData; }

    // Takes ownership of the child and returns it (null is not taken).
    CVoGridRow* AddChild(std::unique_ptr<CVoGridRow> pChild);
    std::size_t GetChildCount() const noexcept { return m_arrChildren.size(); }
    // Null outside the children.
    CVoGridRow* GetChild(std::size_t nIndex) const noexcept;

private:
    std::vector<std::string> m_arrTexts;
    int m_nImage = kNoImage;
    std::vector<int> m_arrCellImages;
    CVoObject* m_pObject = nullptr;
    int m_nItemData = -1;
    std::vector<std::unique_ptr<CVoGridRow>> m_arrChildren;
};
