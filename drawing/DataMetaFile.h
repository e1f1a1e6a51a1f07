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

    // Rotating turns two corners and spans the new rectangle between them: the picture itself is
    // not turned, and mirroring neither moves nor flips it. Draw and DrawOutline alike play the
    // picture; only the stand-in rectangle uses the pen and brush selected by the caller. A hit is
    // anywhere inside the rectangle, whatever the tolerance.
    DECLARE_DATA_SHAPE()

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
