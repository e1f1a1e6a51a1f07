#include "drawing/DataText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

#include "drawing/ColorProp.h"
#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

IMPLEMENT_SERIAL_CLASS(CVoDataText, CVoData, 1)

namespace {

const std::string kDefaultFace = "Arial";

// A text's value and formula are held shared and never changed in place; the empty text is null.
std::shared_ptr<const std::string> HeldText(std::string_view text)
{
    return text.empty() ? nullptr : std::make_shared<const std::string>(text);
}

const std::string& TextOf(const std::shared_ptr<const std::string>& pText) noexcept
{
    static const std::string kEmpty;
    return pText ? *pText : kEmpty;
}

// The description of the default face, taken from the first device that draws a text and kept
// for the rest of the run.
std::optional<CFont> g_defaultFont;

// A damaged file may hold an angle that is no number; such a text is drawn upright.
float DrawingAngle(float angle) { return std::isfinite(angle) ? angle : 0.0f; }

// Escapement in tenths of a degree, truncated toward zero.
int TenthsOfDegree(float angle)
{
    const double tenths = std::trunc(static_cast<double>(angle * 10.0f));
    if (!std::isfinite(tenths))
        return 0;
    return static_cast<int>(std::clamp(tenths, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

const CFont& DefaultFontDescription(const CDeviceContext& dc)
{
    if (!g_defaultFont) {
        CFont font;
        if (!dc.FindFont(kDefaultFace, font))
            font = CFont{};
        font.italic = false;
        font.underline = false;
        font.strikeOut = false;
        font.charSet = DEFAULT_CHARSET;
        font.faceName = kDefaultFace;
        g_defaultFont = font;
    }
    return *g_defaultFont;
}

// A face the device does not know is drawn in the default face, so the text keeps the look of
// the drawing's other texts.
CFont FontDescription(const CDeviceContext& dc, const std::string& strFace)
{
    if (!strFace.empty() && strFace != kDefaultFace) {
        CFont font;
        if (dc.FindFont(strFace, font))
            return font;
    }
    return DefaultFontDescription(dc);
}

// Bottom-left unless both codes are known; middle is drawn bottom-aligned from a moved anchor.
unsigned AlignmentFlags(int nHorizontal, int nVertical)
{
    unsigned vertical = 0;
    if (nVertical == VALIGN_BOTTOM || nVertical == VALIGN_MIDDLE)
        vertical = TA_BOTTOM;
    else if (nVertical == VALIGN_TOP)
        vertical = TA_TOP;
    else
        return TA_BOTTOM | TA_LEFT;
    switch (nHorizontal) {
    case HALIGN_LEFT:
        return vertical | TA_LEFT;
    case HALIGN_CENTER:
        return vertical | TA_CENTER;
    case HALIGN_RIGHT:
        return vertical | TA_RIGHT;
    default:
        return TA_BOTTOM | TA_LEFT;
    }
}

void OutputText(CDeviceContext& dc, const CFont& font, CPoint anchor, std::string_view text, COLORREF color,
                int nBkMode, int nHorizontal, int nVertical)
{
    const CFont oldFont = dc.SelectFont(font);
    dc.SetTextColor(color);
    dc.SetBkMode(nBkMode);
    dc.SetTextAlign(AlignmentFlags(nHorizontal, nVertical));
    dc.TextOut(anchor.x, anchor.y, text);
    dc.SelectFont(oldFont);
}

// Occurrences from left to right, not overlapping; the replacement is not searched again. An
// empty pattern replaces nothing.
void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement)
{
    if (pattern.empty())
        return;
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(pattern); found != std::string::npos; found = text.find(pattern, start)) {
        result.append(text, start, found - start);
        result.append(replacement);
        start = found + pattern.size();
    }
    if (start == 0)
        return;
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

std::string LookUp(PropertyMapStack maps, const std::string& strKey)
{
    for (const PropertyMap* map : maps) {
        if (map == nullptr)
            continue;
        const auto found = map->find(strKey);
        if (found != map->end())
            return found->second;
    }
    return {};
}

// Placeholders of these keys may stay empty without cutting the rest of the text.
bool IsOptionalPlaceholder(std::string_view token)
{
    for (const char* key : {"CableCode", "MountingMode", "Placement", "Function", "Location"})
        if (token.find(key) != std::string_view::npos)
            return true;
    return false;
}

// Whether a value brings a bracket. Two searches of one character run over a long value far
// faster than a search for either, which tries both characters at every position.
bool HasBracket(std::string_view value)
{
    return value.find('[') != std::string_view::npos || value.find(']') != std::string_view::npos;
}

// The value one pass gives the token: its key's value, none for a placeholder part number, times
// the token's factor where it has one.
std::string PlaceholderValue(std::string_view token, PropertyMapStack maps, std::set<std::string>* pConsulted)
{
    std::string key;
    for (const char c : token)
        if (c != '[' && c != ']')
            key += c;
    std::string factor;
    if (const std::size_t star = key.find('*'); star != std::string::npos) {
        factor = TrimLeft(std::string_view(key).substr(star + 1));
        key = TrimRight(std::string_view(key).substr(0, star));
    }

    if (pConsulted != nullptr)
        pConsulted->insert(key);
    std::string value = LookUp(maps, key);
    if (key == "Partnumber" && !value.empty() && value.front() == '#')
        value.clear();
    if (!factor.empty() && !value.empty())
        value = Format("%.f", AtoF(value) * AtoF(factor));
    return value;
}

// One pass: the first placeholder, every occurrence of it, becomes its value. False when
// resolution is over: no placeholder is left, or one that no map resolves has cut the text.
bool ResolveFirstPlaceholder(std::string& result, PropertyMapStack maps, std::set<std::string>* pConsulted)
{
    const std::size_t open = result.find('[');
    if (open == std::string::npos)
        return false;
    const std::size_t close = result.find(']');
    if (close == std::string::npos)
        return false;
    const std::string token = close < open ? std::string() : result.substr(open, close - open + 1);
    std::string value = PlaceholderValue(token, maps, pConsulted);

    if (value.empty()) {
        if (!IsOptionalPlaceholder(token)) {
            result = TrimRight(std::string_view(result).substr(0, open));
            return false;
        }
        ReplaceAll(result, token, "");
        ReplaceAll(result, "  ", " ");
        result = Trim(result);
    }
    ReplaceAll(result, token, value);
    return true;
}

// The passes in one walk from left to right, where that gives what they give: every token a key
// in brackets with no bracket inside, every value free of brackets, no optional placeholder
// empty and no growth past kMaxResolvedTextLength. Then each pass replaces the first token left
// and leaves the text after it as it was, so a token met again has the value it had; a text of
// many placeholders costs its length, not its length times their number. Nothing where the walk
// cannot tell: the passes decide.
std::optional<std::string> ResolveInOneWalk(std::string_view text, PropertyMapStack maps,
                                            std::set<std::string>* pConsulted)
{
    std::string result;
    result.reserve(text.size());
    std::size_t grown = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = text.find('[', pos);
        const std::size_t close = text.find(']', pos);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            result.append(text.substr(pos));
            break;
        }
        if (close < open || text.substr(open + 1, close - open - 1).find('[') != std::string_view::npos)
            return std::nullopt;
        const std::string_view token = text.substr(open, close - open + 1);
        std::string value = PlaceholderValue(token, maps, pConsulted);
        if (HasBracket(value))
            return std::nullopt;
        result.append(text.substr(pos, open - pos));
        if (value.empty()) {
            if (IsOptionalPlaceholder(token))
                return std::nullopt;
            // The later occurrences of the tokens before were replaced before the cut; only
            // their growth could have ended the passes first.
            if (grown > 0)
                return std::nullopt;
            return TrimRight(result);
        }
        if (value.size() > token.size())
            grown += value.size() - token.size();
        result.append(value);
        pos = close + 1;
    }
    if (grown > 0 && text.size() + grown > kMaxResolvedTextLength)
        return std::nullopt;
    return result;
}

// Whether Trim takes the character away.
bool IsTrimmed(char c) { return TrimLeft(std::string_view(&c, 1)).empty(); }

// The passes over a text whose every token is a key in brackets with no bracket inside and no
// pair of blanks, where no value brings a bracket, kept as a list of pieces so that a pass costs
// what it changes and not the whole text. A pass that removes an empty optional placeholder
// halves every pair of blanks of the whole text and trims both its ends; only runs of two blanks
// or more are touched by the halving, and each time they lose a blank, so that the halvings of
// all passes together cost no more than the blanks the text ever held. The tokens keep their
// place, as the halving cannot reach into them and the trim stops at their brackets; so each
// token's occurrences are linked once and the passes take the tokens in the order the text
// first shows them, as the passes on the whole text do. Nothing where that does not hold.
class PlaceholderPieces {
public:
    std::optional<std::string> Resolve(std::string_view text, PropertyMapStack maps, std::set<std::string>* pConsulted);

private:
    enum class Kind : std::uint8_t { Chars, Blanks, Token };
    static constexpr std::uint32_t kEnd = 0;

    // Chars hold no ' '; Blanks are a run of ' ' whose neighbours are no Blanks.
    struct Piece {
        Kind kind = Kind::Chars;
        bool alive = true;
        bool listed = false;
        std::uint32_t prev = kEnd;
        std::uint32_t next = kEnd;
        // Of a token: its next occurrence.
        std::uint32_t nextSame = kEnd;
        // Blanks: how many; Token: which.
        std::uint32_t count = 0;
        std::string_view chars;
    };

    struct Token {
        std::string_view text;
        std::uint32_t first = kEnd;
        std::uint32_t last = kEnd;
    };

    std::uint32_t Insert(const Piece& piece, std::uint32_t before);
    void InsertText(std::string_view text, std::uint32_t before);
    void Unlink(std::uint32_t index);
    void MergeWithNext(std::uint32_t index);
    void List(std::uint32_t index);
    void HalveBlanks();
    void TrimEnds();
    std::string Join(std::uint32_t until) const;

    // Piece 0 is the end of the ring, before the first piece and after the last.
    std::vector<Piece> m_pieces{Piece{}};
    std::vector<Token> m_tokens;
    std::vector<std::uint32_t> m_longRuns;
    std::size_t m_length = 0;
};

std::uint32_t PlaceholderPieces::Insert(const Piece& piece, std::uint32_t before)
{
    const auto index = static_cast<std::uint32_t>(m_pieces.size());
    m_pieces.push_back(piece);
    Piece& added = m_pieces.back();
    added.next = before;
    added.prev = m_pieces[before].prev;
    m_pieces[added.prev].next = index;
    m_pieces[before].prev = index;
    return index;
}

void PlaceholderPieces::InsertText(std::string_view text, std::uint32_t before)
{
    m_length += text.size();
    while (!text.empty()) {
        Piece piece;
        const bool blanks = text.front() == ' ';
        const std::size_t end = blanks ? text.find_first_not_of(' ') : text.find(' ');
        const std::size_t size = std::min(end, text.size());
        if (blanks) {
            piece.kind = Kind::Blanks;
            piece.count = static_cast<std::uint32_t>(size);
        } else {
            piece.chars = text.substr(0, size);
        }
        List(Insert(piece, before));
        text.remove_prefix(size);
    }
}

void PlaceholderPieces::Unlink(std::uint32_t index)
{
    Piece& piece = m_pieces[index];
    m_pieces[piece.prev].next = piece.next;
    m_pieces[piece.next].prev = piece.prev;
    piece.alive = false;
}

void PlaceholderPieces::MergeWithNext(std::uint32_t index)
{
    Piece& piece = m_pieces[index];
    const std::uint32_t next = piece.next;
    if (index == kEnd || piece.kind != Kind::Blanks || next == kEnd || m_pieces[next].kind != Kind::Blanks)
        return;
    piece.count += m_pieces[next].count;
    Unlink(next);
    List(index);
}

// Runs of two blanks or more are the ones a halving changes.
void PlaceholderPieces::List(std::uint32_t index)
{
    Piece& piece = m_pieces[index];
    if (piece.kind == Kind::Blanks && piece.count >= 2 && !piece.listed) {
        piece.listed = true;
        m_longRuns.push_back(index);
    }
}

void PlaceholderPieces::HalveBlanks()
{
    std::size_t kept = 0;
    for (const std::uint32_t index : m_longRuns) {
        Piece& piece = m_pieces[index];
        if (piece.alive && piece.count >= 2) {
            const std::uint32_t halved = (piece.count + 1) / 2;
            m_length -= piece.count - halved;
            piece.count = halved;
        }
        piece.listed = piece.alive && piece.count >= 2;
        if (piece.listed)
            m_longRuns[kept++] = index;
    }
    m_longRuns.resize(kept);
}

void PlaceholderPieces::TrimEnds()
{
    for (const bool front : {true, false}) {
        for (;;) {
            const std::uint32_t index = front ? m_pieces[kEnd].next : m_pieces[kEnd].prev;
            Piece& piece = m_pieces[index];
            if (index == kEnd || piece.kind == Kind::Token)
                break;
            if (piece.kind == Kind::Chars) {
                std::size_t blank = 0;
                while (blank < piece.chars.size() &&
                       IsTrimmed(front ? piece.chars[blank] : piece.chars[piece.chars.size() - 1 - blank]))
                    ++blank;
                m_length -= blank;
                if (front)
                    piece.chars.remove_prefix(blank);
                else
                    piece.chars.remove_suffix(blank);
                if (!piece.chars.empty())
                    break;
            } else {
                m_length -= piece.count;
            }
            Unlink(index);
        }
    }
}

std::string PlaceholderPieces::Join(std::uint32_t until) const
{
    std::string result;
    result.reserve(m_length);
    for (std::uint32_t index = m_pieces[kEnd].next; index != until; index = m_pieces[index].next) {
        const Piece& piece = m_pieces[index];
        if (piece.kind == Kind::Blanks)
            result.append(piece.count, ' ');
        else if (piece.kind == Kind::Token)
            result.append(m_tokens[piece.count].text);
        else
            result.append(piece.chars);
    }
    return result;
}

std::optional<std::string> PlaceholderPieces::Resolve(std::string_view text, PropertyMapStack maps,
                                                      std::set<std::string>* pConsulted)
{
    std::unordered_map<std::string_view, std::uint32_t> ids;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = text.find('[', pos);
        const std::size_t close = text.find(']', pos);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            InsertText(text.substr(pos), kEnd);
            break;
        }
        const std::string_view token = text.substr(open, close - open + 1);
        if (close < open || token.find('[', 1) != std::string_view::npos || token.find("  ") != std::string_view::npos)
            return std::nullopt;
        InsertText(text.substr(pos, open - pos), kEnd);
        const auto [found, added] = ids.try_emplace(token, static_cast<std::uint32_t>(m_tokens.size()));
        if (added)
            m_tokens.push_back(Token{token});
        Piece piece;
        piece.kind = Kind::Token;
        piece.count = found->second;
        const std::uint32_t index = Insert(piece, kEnd);
        m_length += token.size();
        Token& occurs = m_tokens[found->second];
        if (occurs.first == kEnd)
            occurs.first = index;
        else
            m_pieces[occurs.last].nextSame = index;
        occurs.last = index;
        pos = close + 1;
    }

    // The views of the pieces a value brings point into it.
    std::vector<std::string> values(m_tokens.size());
    for (std::uint32_t id = 0; id < m_tokens.size(); ++id) {
        const Token& token = m_tokens[id];
        const std::size_t before = m_length;
        values[id] = PlaceholderValue(token.text, maps, pConsulted);
        const std::string& value = values[id];
        if (HasBracket(value))
            return std::nullopt;
        if (value.empty() && !IsOptionalPlaceholder(token.text))
            return TrimRight(Join(token.first));
        for (std::uint32_t index = token.first; index != kEnd; index = m_pieces[index].nextSame) {
            const std::uint32_t left = m_pieces[index].prev;
            InsertText(value, index);
            const std::uint32_t last = m_pieces[index].prev;
            Unlink(index);
            m_length -= token.text.size();
            MergeWithNext(last);
            MergeWithNext(left);
        }
        if (value.empty()) {
            HalveBlanks();
            TrimEnds();
        }
        if (m_length > kMaxResolvedTextLength && m_length > before)
            return Join(kEnd);
    }
    return Join(kEnd);
}

}  // namespace

std::unique_ptr<CVoDataText> CVoDataText::CreateText(const std::string& strValue, int x, int y, int nHeight,
                                                     TextHorizontalAlign nHorizontal, TextVerticalAlign nVertical)
{
    auto text = std::make_unique<CVoDataText>();
    text->SetValue(strValue);
    text->m_ptReference = CPoint(x, y);
    text->m_nHeight = nHeight;
    text->m_nWidth = nHeight;
    text->m_nHorizontal = nHorizontal;
    text->m_nVertical = nVertical;
    return text;
}

void CVoDataText::Serialize(Archive& ar)
{
    // Read into a copy first, so that a truncated record leaves the text as it was.
    CVoDataText read(*this);
    CVoDataText& target = ar.IsStoring() ? *this : read;
    target.SerializeCodes(ar);
    ar.Serialize(target.m_ptReference);
    ar.Serialize(target.m_crColor);
    ar.Serialize(target.m_nHeight);
    ar.Serialize(target.m_nWidth);
    ar.Serialize(target.m_fAngle);
    ar.Serialize(target.m_nHorizontal);
    ar.Serialize(target.m_nVertical);
    if (ar.IsStoring()) {
        ar << GetValue();
    } else {
        std::string value;
        ar >> value;
        target.SetValue(value);
    }
    if (ar.IsStoring()) {
        ar << GetFormula();
    } else {
        std::string formula;
        ar >> formula;
        target.m_pFormula = HeldText(formula);
    }
    ar.Serialize(target.m_strFont);
    ar.SerializeBool(target.m_bItalic);
    ar.SerializeBool(target.m_bBold);
    // Underline before strike-out: the stored record has always had them in this order.
    ar.SerializeBool(target.m_bUnderline);
    ar.SerializeBool(target.m_bStrikeout);
    target.SerializeAuxValue(ar);
    ar.SerializeBool(target.m_bTransparent);
    if (ar.IsLoading()) {
        read.m_fAngle = static_cast<float>(SaneAngle(read.m_fAngle));
        *this = std::move(read);
    }
}

ObjectType CVoDataText::GetObjectType() const { return OBJECT_TEXT; }

std::unique_ptr<CVoData> CVoDataText::Clone() const { return std::unique_ptr<CVoDataText>(new CVoDataText(*this)); }

void CVoDataText::Offset(int dx, int dy) { m_ptReference.Offset(dx, dy); }

void CVoDataText::Rotate(int cx, int cy, float angle)
{
    m_ptReference = RotatePoint(CPoint(cx, cy), m_ptReference, angle);
    float result = m_fAngle - angle;
    if (!std::isfinite(result))
        result = 0.0f;
    // Far outside one turn the remainder is exact and the steps below stay few.
    if (std::fabs(result) > 3600.0f)
        result = std::fmod(result, 360.0f);
    while (result > 360.0f)
        result -= 360.0f;
    while (result < 0.0f)
        result += 360.0f;
    m_fAngle = result;
}

CFont CVoDataText::DrawingFont(const CDeviceContext& dc) const
{
    CFont font = FontDescription(dc, m_strFont);
    font.height = m_nHeight;
    font.width = static_cast<int>(m_nHeight * 0.4);
    font.escapement = TenthsOfDegree(DrawingAngle(m_fAngle));
    font.orientation = font.escapement;
    if (m_bItalic)
        font.italic = true;
    font.weight = m_bBold ? 1000 : FW_NORMAL;
    if (m_bUnderline)
        font.underline = true;
    if (m_bStrikeout)
        font.strikeOut = true;
    return font;
}

// Half the height down along the text's own direction: a middle text is drawn bottom-aligned.
CPoint CVoDataText::DrawingAnchor() const
{
    if (m_nVertical != VALIGN_MIDDLE)
        return m_ptReference;
    const CPoint shift =
        RotatePoint(CPoint(0, 0), CPoint(0, -(m_nHeight / 2)), -static_cast<double>(DrawingAngle(m_fAngle)));
    return m_ptReference + shift;
}

void CVoDataText::Draw(CDeviceContext& dc)
{
    if (GetValue().empty())
        return;
    OutputText(dc, DrawingFont(dc), DrawingAnchor(), GetValue(), m_crColor, m_bTransparent ? TRANSPARENT : OPAQUE,
               m_nHorizontal, m_nVertical);
}

CRect CVoDataText::GetTextBox(CDeviceContext& dc) const
{
    if (GetValue().empty())
        return GetBoundingRect();
    const CFont oldFont = dc.SelectFont(DrawingFont(dc));
    const CSize extent = dc.GetTextExtent(GetValue());
    dc.SelectFont(oldFont);

    const unsigned align = AlignmentFlags(m_nHorizontal, m_nVertical);
    int left = 0;
    if ((align & TA_HORIZONTAL_MASK) == TA_CENTER)
        left = -extent.cx / 2;
    else if ((align & TA_HORIZONTAL_MASK) == TA_RIGHT)
        left = -extent.cx;
    // The page runs y upwards: a top-aligned text hangs below its anchor, a bottom-aligned one
    // stands on it.
    const int bottom = (align & TA_VERTICAL_MASK) == TA_TOP ? -extent.cy : 0;
    const CPoint anchor = DrawingAnchor();
    const double angle = -static_cast<double>(DrawingAngle(m_fAngle));
    const CPoint corners[] = {
        RotatePoint(anchor, anchor + CPoint(left, bottom), angle),
        RotatePoint(anchor, anchor + CPoint(left + extent.cx, bottom), angle),
        RotatePoint(anchor, anchor + CPoint(left, bottom + extent.cy), angle),
        RotatePoint(anchor, anchor + CPoint(left + extent.cx, bottom + extent.cy), angle),
    };
    return GetPointsBoundingRect(corners);
}

void CVoDataText::DrawOutline(CDeviceContext& dc) { Draw(dc); }

CRect CVoDataText::GetBoundingRect() const
{
    CRect rect(m_ptReference.x, m_ptReference.y, m_ptReference.x, m_ptReference.y);
    rect.InflateRect(1, 1);
    return rect;
}

void CVoDataText::ReadXml(XmlNode element)
{
    ForEachXmlChild(element, [this](std::string_view name, std::string_view text) {
        if (name == "Reference") {
            m_ptReference = XmlTextToPoint(text);
        } else if (name == "Value") {
            SetValue(std::string(text));
        } else if (name == "Formula") {
            m_pFormula = HeldText(text);
        } else if (name == "Height") {
            m_nHeight = XmlTextToLength(text);
        } else if (name == "Width") {
            SetPenWidth(XmlTextToLength(text));
        } else if (name == "Horizontal") {
            m_nHorizontal = AtoI(text);
        } else if (name == "Vertical") {
            m_nVertical = AtoI(text);
        } else if (name == "Angle") {
            // The file holds the angle negated.
            m_fAngle = static_cast<float>(-SaneAngle(AtoF(text)));
        } else if (name == "Font") {
            m_strFont = text;
        } else if (name == "Italic") {
            XmlTextToFlag(text, m_bItalic);
        } else if (name == "Bold") {
            XmlTextToFlag(text, m_bBold);
        } else if (name == "Strikeout") {
            XmlTextToFlag(text, m_bStrikeout);
        } else if (name == "Underline") {
            XmlTextToFlag(text, m_bUnderline);
        } else if (name == "Transparent") {
            XmlTextToFlag(text, m_bTransparent);
        } else if (name == "Color") {
            SetPenColor(ParseColor(text));
        } else if (!ReadDataXmlChild(name, text)) {
            ReportUnknownXmlTag(name);
        }
    });
}

void CVoDataText::WriteXml(XmlDocument& document, XmlNode parent) const
{
    XmlNode element = AppendElement(document, parent, "Text");
    AppendPointElement(document, element, "Reference", m_ptReference);
    AppendTextElement(document, element, "Formula", GetFormula());
    AppendTextElement(document, element, "Value", GetValue());
    AppendLengthElement(document, element, "Height", m_nHeight);
    AppendLengthElement(document, element, "Width", m_nWidth);
    AppendFloatElement(document, element, "Angle", -m_fAngle);
    AppendLongElement(document, element, "Horizontal", m_nHorizontal);
    AppendLongElement(document, element, "Vertical", m_nVertical);
    AppendColorElement(document, element, "Color", m_crColor);
    AppendLongElement(document, element, "Layer", GetLayer());
    // The rest only where it differs from a new text, which is what a reader starts from: so
    // nothing is lost and plain texts are written as they always were.
    if (!m_strFont.empty())
        AppendTextElement(document, element, "Font", m_strFont);
    if (m_bItalic)
        AppendOnOffElement(document, element, "Italic", m_bItalic);
    if (m_bBold)
        AppendOnOffElement(document, element, "Bold", m_bBold);
    if (m_bStrikeout)
        AppendOnOffElement(document, element, "Strikeout", m_bStrikeout);
    if (m_bUnderline)
        AppendOnOffElement(document, element, "Underline", m_bUnderline);
    if (!m_bTransparent)
        AppendOnOffElement(document, element, "Transparent", m_bTransparent);
    if (GetDataID() != 0)
        AppendLongElement(document, element, "DataID", GetDataID());
}

void CVoDataText::ScaleX(float factor) { ScaleCoordinates(factor, m_ptReference.x, m_nWidth); }

void CVoDataText::ScaleY(float factor) { ScaleCoordinates(factor, m_ptReference.y, m_nHeight); }

void CVoDataText::MirrorX() { m_ptReference.x = SaturatingNegate(m_ptReference.x); }
void CVoDataText::MirrorY() { m_ptReference.y = SaturatingNegate(m_ptReference.y); }

void CVoDataText::SetPenColor(COLORREF color) { m_crColor = color; }
COLORREF CVoDataText::GetPenColor() const { return m_crColor; }
void CVoDataText::SetFormula(const std::string& strFormula) { m_pFormula = HeldText(strFormula); }

const std::string& CVoDataText::GetFormula() const noexcept { return TextOf(m_pFormula); }
void CVoDataText::SetPenWidth(int nWidth) { m_nWidth = nWidth; }
int CVoDataText::GetPenWidth() const { return m_nWidth; }

void CVoDataText::FillPropertyList(CVoPropertyList& list)
{
    list.RemoveAll();
    AddObjectGroup(list, "Text");
    auto group = std::make_unique<CVoGroupProp>("Data");
    AddStringRow(*group, "Reference", FormatPointMm(m_ptReference.x, m_ptReference.y), "Reference", true);
    AddStringRow(*group, "Value", GetValue(), "Value", true);
    AddStringRow(*group, "Formula", GetFormula(), "Formula", true);
    AddStringRow(*group, "Font", m_strFont, "Font", true);
    AddStringRow(*group, "Height", FormatLengthMm(m_nHeight), "Height", true);
    AddStringRow(*group, "Width", FormatLengthMm(m_nWidth), "Width", true);
    AddStringRow(*group, "Angle", FormatFloat2(m_fAngle), "Angle", true);
    AddLongRow(*group, "Horizontal", m_nHorizontal, "Horizontal", true);
    AddLongRow(*group, "Vertical", m_nVertical, "Vertical", true);
    AddBooleanRow(*group, "Italic", m_bItalic, "Italic", true);
    AddBooleanRow(*group, "Bold", m_bBold, "Bold", true);
    AddBooleanRow(*group, "Strikeout", m_bStrikeout, "Strikeout", true);
    AddBooleanRow(*group, "Underline", m_bUnderline, "Underline", true);
    AddBooleanRow(*group, "Transparent", m_bTransparent, "Transparent", true);
    AddColorRow(*group, "Color", m_crColor, "Color", true);
    list.AddProperty(std::move(group));
    AddDataAttributes(list);
}

bool CVoDataText::SetProperty(const CVoBaseProp& prop)
{
    if (CVoData::SetProperty(prop))
        return true;
    // A yes/no row reads "-1" for yes.
    const std::string text = prop.GetValueText();
    const std::string key = prop.GetKey();
    if (key == "Reference")
        return ParsePointMm(text, m_ptReference);
    if (key == "Value")
        SetValue(text);
    else if (key == "Formula")
        m_pFormula = HeldText(text);
    else if (key == "Font")
        m_strFont = text;
    else if (key == "Height")
        ParseLengthMm(text, m_nHeight);
    else if (key == "Width")
        ParseLengthMm(text, m_nWidth);
    else if (key == "Angle")
        m_fAngle = static_cast<float>(SaneAngle(AtoF(text)));
    else if (key == "Horizontal")
        m_nHorizontal = AtoI(text);
    else if (key == "Vertical")
        m_nVertical = AtoI(text);
    else if (key == "Italic")
        m_bItalic = text == "-1";
    else if (key == "Bold")
        m_bBold = text == "-1";
    else if (key == "Strikeout")
        m_bStrikeout = text == "-1";
    else if (key == "Underline")
        m_bUnderline = text == "-1";
    else if (key == "Transparent")
        m_bTransparent = text == "-1";
    else {
        MessageBox(LoadResString(IDS_ERR_PROPERTY_NOT_SETTABLE, {key}));
        return false;
    }
    return true;
}

bool CVoDataText::SetColorProperty(const CVoColorProp& prop)
{
    if (CVoData::SetColorProperty(prop))
        return true;
    if (prop.GetKey() == "Color") {
        SetPenColor(prop.GetColor());
        return true;
    }
    return false;
}

void CVoDataText::ResolveFormula(PropertyMapStack maps, bool bFunctionLocation)
{
    if (m_pFormula)
        SetValue(ResolvePlaceholders(*m_pFormula, maps, bFunctionLocation));
}

std::string DeferredTextValue::Resolve() const
{
    std::vector<const PropertyMap*> maps;
    for (const PropertyMap& map : *before)
        maps.push_back(&map);
    maps.push_back(own.get());
    return ResolvePlaceholders(*formula, maps, bFunctionLocation);
}

void CVoDataText::ResolveFormula(PropertyMapStack maps, bool bFunctionLocation, ResolvedTextCache& cache)
{
    if (m_pFormula)
        SetResolvedValue(cache.ResolveForPage(m_pFormula, maps, bFunctionLocation));
}

void CVoDataText::SetValue(const std::string& strValue)
{
    m_pValue = HeldText(strValue);
    m_pDeferred.reset();
}

const std::string& CVoDataText::GetValue() const noexcept
{
    if (m_pDeferred) {
        m_pValue = HeldText(m_pDeferred->Resolve());
        m_pDeferred.reset();
    }
    return TextOf(m_pValue);
}

bool CVoDataText::HoldIfShown(const std::shared_ptr<const std::string>& pValue) noexcept
{
    if (!m_pDeferred && m_pValue == pValue)
        return true;
    if (pValue ? GetValue() != *pValue : !GetValue().empty())
        return false;
    m_pValue = pValue;
    return true;
}

bool CVoDataText::HoldIfShown(const ResolvedText& value) noexcept
{
    if (value.deferred)
        return m_pDeferred == value.deferred;
    return HoldIfShown(value.value);
}

bool CVoDataText::HitTest(int x, int y, int tolerance) const
{
    const std::int64_t rx = m_ptReference.x;
    const std::int64_t ry = m_ptReference.y;
    const std::int64_t t = tolerance;
    return x >= rx - 1 - t && x < rx + 1 + t && y >= ry - 1 - t && y < ry + 1 + t;
}

void CVoDataText::SetValueFromFormula()
{
    m_pValue = m_pFormula;
    m_pDeferred.reset();
}

std::string ResolvePlaceholders(std::string_view text, PropertyMapStack maps, bool bFunctionLocation,
                                std::set<std::string>* pConsulted)
{
    std::string result(text);
    if (bFunctionLocation && result == "[DeviceName]")
        result = "[Function] [Location] [DeviceName]";
    if (std::optional<std::string> walked = ResolveInOneWalk(result, maps, pConsulted))
        return std::move(*walked);
    if (std::optional<std::string> pieced = PlaceholderPieces().Resolve(result, maps, pConsulted))
        return std::move(*pieced);
    const std::string start = result;
    // A pass depends on the text alone, so resolution is endless exactly when a form comes back
    // or the text keeps growing. Brent's search finds a return with one saved form; a pass that
    // changes nothing is a return after one pass.
    std::string saved = result;
    std::size_t power = 1;
    std::size_t sinceSaved = 0;
    for (;;) {
        const std::size_t before = result.size();
        if (!ResolveFirstPlaceholder(result, maps, pConsulted))
            return result;
        ++sinceSaved;
        if (result == saved)
            break;
        if (result.size() > kMaxResolvedTextLength && result.size() > before)
            return result;
        if (sinceSaved == power) {
            saved = result;
            power *= 2;
            sinceSaved = 0;
        }
    }
    // The forms repeat every nSinceSaved passes; show the first form that came back, which does
    // not depend on where the search happened to notice the ring.
    std::string first = start;
    std::string ahead = start;
    for (std::size_t i = 0; i < sinceSaved; ++i)
        ResolveFirstPlaceholder(ahead, maps, pConsulted);
    while (first != ahead) {
        ResolveFirstPlaceholder(first, maps, pConsulted);
        ResolveFirstPlaceholder(ahead, maps, pConsulted);
    }
    return first;
}

namespace {

// Whether the map holds one of the keys; the smaller of the two is walked.
bool HoldsAnyOf(const PropertyMap* map, const std::set<std::string>& keys)
{
    if (map == nullptr)
        return false;
    if (map->size() < keys.size())
        return std::any_of(map->begin(), map->end(), [&](const auto& entry) { return keys.count(entry.first) != 0; });
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return map->count(key) != 0; });
}

}  // namespace

std::shared_ptr<const std::string> ResolvedTextCache::Resolve(const std::string& strFormula, PropertyMapStack maps,
                                                              bool bFunctionLocation)
{
    const PropertyMap* own = maps.empty() ? nullptr : maps.back();
    auto key = std::make_pair(strFormula, bFunctionLocation);
    if (const auto found = m_entries.find(key); found != m_entries.end() && !HoldsAnyOf(own, found->second.consulted))
        return found->second.value;
    std::set<std::string> consulted;
    std::string value = ResolvePlaceholders(strFormula, maps, bFunctionLocation, &consulted);
    // The value is kept for as long as the page, without the room the resolution reserved.
    value.shrink_to_fit();
    auto shared = value.empty() ? nullptr : std::make_shared<const std::string>(std::move(value));
    // A value the page's own map took part in is this page's alone.
    if (!HoldsAnyOf(own, consulted))
        m_entries.insert_or_assign(std::move(key), Entry{std::move(consulted), shared});
    return shared;
}

void ResolvedTextCache::BeginPage(const PropertyMap* pOwn)
{
    m_pOwn = pOwn;
    m_pOwnCopy.reset();
}

ResolvedText ResolvedTextCache::ResolveForPage(const std::shared_ptr<const std::string>& pFormula,
                                               PropertyMapStack maps, bool bFunctionLocation)
{
    auto key = std::make_pair(*pFormula, bFunctionLocation);
    const bool ownLast = m_pOwn != nullptr && !maps.empty() && maps.back() == m_pOwn;
    if (ownLast && m_pageOwn.count(key) != 0) {
        const PropertyMapStack before = maps.first(maps.size() - 1);
        if (!m_pBeforeCopy) {
            m_before.assign(before.begin(), before.end());
            auto copies = std::make_shared<std::vector<PropertyMap>>();
            for (const PropertyMap* map : before)
                copies->push_back(*map);
            m_pBeforeCopy = std::move(copies);
        }
        if (std::equal(before.begin(), before.end(), m_before.begin(), m_before.end())) {
            if (!m_pOwnCopy)
                m_pOwnCopy = std::make_shared<const PropertyMap>(*m_pOwn);
            return {nullptr, std::make_shared<const DeferredTextValue>(
                                 DeferredTextValue{pFormula, bFunctionLocation, m_pBeforeCopy, m_pOwnCopy})};
        }
    }
    std::shared_ptr<const std::string> value = Resolve(*pFormula, maps, bFunctionLocation);
    // Resolve keeps the values that are the same on every page; one it did not keep is the page's own.
    if (ownLast && value && value->size() >= kDeferredLength) {
        const auto found = m_entries.find(key);
        if (found == m_entries.end() || found->second.value != value)
            m_pageOwn.insert(std::move(key));
    }
    return {std::move(value), nullptr};
}

void DrawTextString(CDeviceContext& dc, std::string_view text, int x, int y, int nHeight, COLORREF color,
                    TextHorizontalAlign nHorizontal, TextVerticalAlign nVertical, const std::string& strFont)
{
    if (text.empty())
        return;
    CFont font = FontDescription(dc, strFont);
    font.height = nHeight;
    font.width = static_cast<int>(0.4 * nHeight);
    font.escapement = 0;
    font.orientation = 0;
    font.italic = true;
    font.weight = FW_NORMAL;
    font.underline = false;
    font.strikeOut = false;
    CPoint anchor(x, y);
    if (nVertical == VALIGN_MIDDLE)
        anchor.y = SaturatingSubtract(y, nHeight / 2);
    OutputText(dc, font, anchor, text, color, OPAQUE, nHorizontal, nVertical);
}
