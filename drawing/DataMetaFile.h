#pragma once

#include <filesystem>
#include <string>

#include "drawing/DataAttributes.h"

// A picture stored as an enhanced metafile, stretched into a rectangle of the page (the company
// logo of a title block, for example). The file is named relative to the metafile folder; when
// it is not there, a plain rectangle stands in for it. It has no pen, brush, snap points or
// property rows of its own.
class CVoDataMetaFile : public CVoCodedData {
    DECLARE_SERIAL_CLASS(CVoDataMetaFile)

    CVoDataMetaFile() = default;
    ~CVoDataMetaFile() override = default;

    // The program's Settings folder, set once at start-up; empty until then.
    static std::string MetaFileFolder;

    // Whether the file exists in the metafile folder. A name that could leave the folder (an
    // absolute path, a ".." part) is never looked for.
    static bool FileExists(const std::string& strFileName);
    // Where the file of that name is: the metafile folder and the name, matched ignoring case
    // part by part. Without a folder the name is taken from the root.
    static std::filesystem::path GetFilePath(const std::string& strFileName);

    void Serialize(Archive& ar) override;
    ObjectType GetObjectType() const override;

    std::unique_ptr<CVoData> Clone() const override;
    void Offset(int dx, int dy) override;
    // Turns two corners and spans the new rectangle between them; the picture itself is not turned.
    void Rotate(int cx, int cy, float angle) override;
    // Draw and DrawOutline alike play the picture; only the stand-in rectangle uses the pen and
    // brush selected by the caller.
    void Draw(CDeviceContext& dc) override;
    void DrawOutline(CDeviceContext& dc) override;
    CRect GetBoundingRect() const override;
    void ReadXml(XmlNode element) override;
    void WriteXml(XmlDocument& document, XmlNode parent) const override;
    void Scale(float factor) override;
    void ScaleX(float factor) override;
    void ScaleY(float factor) override;
    // A picture neither moves nor flips when the rest of a symbol is mirrored.
    void MirrorX() override;
    void MirrorY() override;
    bool SetProperty(const CVoBaseProp& prop) override;
    // Inside the rectangle, whatever the tolerance.
    bool HitTest(int x, int y, int tolerance) const override;

    void SetFileName(const std::string& strFileName) { m_strFileName = strFileName; }
    const std::string& GetFileName() const noexcept { return m_strFileName; }
    void SetRect(const CRect& rect) noexcept { m_rect = rect; }
    const CRect& GetRect() const noexcept { return m_rect; }

protected:
    CVoDataMetaFile(const CVoDataMetaFile&) = default;
    CVoDataMetaFile& operator=(const CVoDataMetaFile&) = default;

private:
    CRect m_rect;
    std::string m_strFileName;
};
