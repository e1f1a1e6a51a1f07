#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/Types.h"

// An enhanced metafile (EMF) read from its published record format and played through a device
// context. Loading checks the header and that every record lies within the file up to the end
// record; a file that fails is not played at all, so the caller can draw its stand-in. Records
// that are not understood, or whose contents do not fit their own length, are skipped.
//
// Played: the mapping records (map mode, window and viewport origin and extent), pens (also the
// extended form), brushes, fonts, object selection (stock objects included) and deletion,
// current position, lines, polylines, polygons and poly-polygons, Bezier curves (32- and 16-bit
// points), rectangles, ellipses, arcs, pies, chords, wide-character text, text colour,
// background mode and colour, text alignment, arc direction, saving and restoring the state.
class CEnhMetaFile {
public:
    CEnhMetaFile() = default;

    // False when the file cannot be read as an enhanced metafile; GetError says why.
    bool LoadFile(const std::string& path);
    bool LoadMemory(const void* data, std::size_t size);
    bool IsLoaded() const noexcept { return !m_records.empty(); }
    const std::string& GetError() const noexcept { return m_error; }

    // From the header: bounds in reference device pixels, frame in 1/100 mm (both inclusive), and
    // the reference device's size in pixels and millimetres.
    const CRect& GetBounds() const noexcept { return m_bounds; }
    const CRect& GetFrame() const noexcept { return m_frame; }
    CSize GetDevicePixels() const noexcept { return m_devicePixels; }
    CSize GetDeviceMillimeters() const noexcept { return m_deviceMillimeters; }
    std::size_t GetRecordCount() const noexcept { return m_records.size(); }

    // Draws the picture so that its frame fills rect (logical units of dc; exchanging top and
    // bottom turns the picture over, which stands it upright on a y-up page). The state of dc
    // is the same afterwards. False when nothing is loaded.
    bool Play(CDeviceContext& dc, const CRect& rect) const;

    // Files larger than this are not read.
    static constexpr std::size_t kMaxFileSize = 256u * 1024u * 1024u;

private:
    struct Record {
        std::uint32_t type;
        std::size_t offset;
        std::uint32_t size;
    };

    bool Fail(std::string message);

    std::vector<std::uint8_t> m_data;
    std::vector<Record> m_records;
    std::string m_error;
    CRect m_bounds;
    CRect m_frame;
    CSize m_devicePixels;
    CSize m_deviceMillimeters;
    std::uint32_t m_handles = 0;
};
