/*
 * Places a picture file in a rectangle of the page and finds that file below a folder shared by
 * all metafile objects. The object holds just the name and the rectangle; the picture is looked up
 * and loaded again at each Draw, so a changed MetaFileFolder or file shows at the next paint.
 * Names are checked at two points: ReadXml refuses unsuitable ones on the way in, and FileExists
 * checks again before Draw builds a path, which also covers names from an archive or SetFileName.
 */
#include "drawing/DataMetaFile.h"

#include <system_error>

#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"
#include "platform/EnhMetaFile.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace fs = std::filesystem;

IMPLEMENT_SERIAL_CLASS(CVoDataMetaFile, CVoData, 1)

std::string CVoDataMetaFile::MetaFileFolder;

fs::path CVoDataMetaFile::GetFilePath(const std::string& strFileName)
{
    // The folder text may use either separator; an empty one leaves the name at the root, as the
    // name behind a lone backslash always was.
    const bool rooted = MetaFileFolder.empty() || MetaFileFolder.front() == '/' || MetaFileFolder.front() == '\\';
    // A folder text such as "Settings" is resolved from the current directory, while "\Settings"
    // starts at the root. The emptiness test has to come first, since front() needs at least one
    // character.
    const fs::path folder = ResolvePath(rooted ? fs::path("/") : fs::path("."), MetaFileFolder);
    return ResolvePath(folder, strFileName);
}

bool CVoDataMetaFile::FileExists(const std::string& strFileName)
{
    // GetFilePath does not check the name itself, so this test must come before it.
    if (!IsSafeRelativeName(strFileName))
        return false;
    // With an error code, exists reports a failed lookup as false instead of throwing, so Draw
    // falls back to the plain rectangle.
    std::error_code error;
    return fs::exists(GetFilePath(strFileName), error);
}

void CVoDataMetaFile::Serialize(Archive& ar)
{
    // Read into a copy first, so that a truncated record leaves the metafile as it was.
    CVoDataMetaFile read(*this);
    CVoDataMetaFile& target = ar.IsStoring() ? *this : read;
    target.SerializeCodes(ar);
    ar.Serialize(target.m_rect.left);
    ar.Serialize(target.m_rect.top);
    ar.Serialize(target.m_rect.right);
    ar.Serialize(target.m_rect.bottom);
    ar.Serialize(target.m_strFileName);
    target.SerializeAuxValue(ar);
    if (ar.IsLoading())
        *this = read;
}

ObjectType CVoDataMetaFile::GetObjectType() const { return OBJECT_METAFILE; }

std::unique_ptr<CVoData> CVoDataMetaFile::Clone() const
{
    // The copy constructor is protected, so std::make_unique could not call it; a member function
    // can.
    std::unique_ptr<CVoDataMetaFile> copy(new CVoDataMetaFile(*this));
    copy->SetLayer(0);
    return copy;
}

void CVoDataMetaFile::Offset(int dx, int dy) { m_rect.OffsetRect(dx, dy); }

void CVoDataMetaFile::Rotate(int cx, int cy, float angle)
{
    const CPoint centre(cx, cy);
    // Two opposite corners are enough to span the result. A quarter turn makes a 100 by 40
    // rectangle 40 by 100; at other angles, width and height follow from the turned diagonal.
    const CPoint a = RotatePoint(centre, CPoint(m_rect.left, m_rect.bottom), angle);
    const CPoint b = RotatePoint(centre, CPoint(m_rect.right, m_rect.top), angle);
    m_rect = CRect(a.x, a.y, b.x, b.y);
    m_rect.NormalizeRect();
}

void CVoDataMetaFile::Draw(CDeviceContext& dc)
{
    if (!dc.RectVisible(m_rect))
        return;
    if (!FileExists(m_strFileName)) {
        dc.Rectangle(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
        return;
    }
    // The plain rectangle stands for a missing file only: one that exists but fails to load draws
    // nothing.
    CEnhMetaFile metaFile;
    // Top and bottom exchanged, so that the picture stands upright on a y-up page.
    if (metaFile.LoadFile(GetFilePath(m_strFileName).string()))
        metaFile.Play(dc, CRect(m_rect.left, m_rect.bottom, m_rect.right, m_rect.top));
}

void CVoDataMetaFile::DrawOutline(CDeviceContext& dc) { Draw(dc); }

CRect CVoDataMetaFile::GetBoundingRect() const
{
    // Works on a copy, so a rectangle given with exchanged edges keeps its order in m_rect while
    // the box and the hit test still get ordered edges.
    CRect rect = m_rect;
    rect.NormalizeRect();
    return rect;
}

void CVoDataMetaFile::ReadXml(XmlNode element)
{
    ForEachXmlChild(element, [this](std::string_view name, std::string_view text) {
        if (name == "Rectangle") {
            CStringArray parts;
            SplitString(parts, text, ',');
            // With fewer than four parts the old rectangle stays; parts after the fourth are
            // ignored. A refused file name below likewise keeps the old one, and reading goes on
            // with the next element.
            if (parts.size() >= 4)
                m_rect = CRect(XmlTextToLength(parts[0]), XmlTextToLength(parts[1]), XmlTextToLength(parts[2]),
                               XmlTextToLength(parts[3]));
        } else if (name == "FileName") {
            // A name that could reach outside the metafile folder is refused; an empty one is harmless.
            if (text.empty() || IsSafeRelativeName(text))
                m_strFileName = text;
            else
                MessageBox(LoadResString(IDS_ERR_METAFILE_NAME_REFUSED, {text}));
        } else if (!ReadDataXmlChild(name, text)) {
            ReportUnknownXmlTag(name);
        }
    });
}

void CVoDataMetaFile::WriteXml(XmlDocument& document, XmlNode parent) const
{
    XmlNode element = AppendElement(document, parent, "Metafile");
    AppendTextElement(document, element, "FileName", m_strFileName);
    AppendRectElement(document, element, "Rectangle", m_rect);
    AppendLongElement(document, element, "Layer", GetLayer());
}

void CVoDataMetaFile::ScaleX(float factor) { ScaleCoordinates(factor, m_rect.left, m_rect.right); }

void CVoDataMetaFile::ScaleY(float factor) { ScaleCoordinates(factor, m_rect.top, m_rect.bottom); }

void CVoDataMetaFile::MirrorX() {}
void CVoDataMetaFile::MirrorY() {}

bool CVoDataMetaFile::SetProperty(const CVoBaseProp& prop) { return SetPropertyOrReport(prop); }

bool CVoDataMetaFile::HitTest(int x, int y, int) const { return GetBoundingRect().PtInRect(CPoint(x, y)); }
