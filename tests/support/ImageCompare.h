#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/CairoHandles.h"
#include "platform/GdiObjects.h"

// Image comparison for rendering tests. A pixel differs when one of its channels differs by more
// than the threshold; the images match when at most the allowed fraction of pixels differs.
namespace image_compare {

inline bool SavePng(const CRgbaImage& image, const std::string& path)
{
    if (image.IsEmpty())
        return false;
    const CairoSurfacePtr surface = CreateImageSurface(image);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// PNG files may load in any of cairo's formats; painting into ARGB32 gives the one format read.
inline CRgbaImage LoadPng(const std::string& path)
{
    const CairoSurfacePtr surface(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return {};
    const CairoSurfacePtr argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                                          cairo_image_surface_get_height(surface)));
    {
        const CairoPtr cr(cairo_create(argb));
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
    }
    return ImageOfSurface(argb);
}

struct Difference {
    bool sameSize = false;
    long differing = 0;
    long total = 0;
    double Fraction() const { return total > 0 ? static_cast<double>(differing) / total : 1.0; }
};

// Also writes a picture of the differing pixels (red) over a faded actual image when diffPath is given.
inline Difference Compare(const CRgbaImage& actual, const CRgbaImage& expected, int threshold,
                          const std::string& diffPath = {})
{
    Difference d;
    d.sameSize = actual.width == expected.width && actual.height == expected.height && !actual.IsEmpty();
    if (!d.sameSize)
        return d;
    d.total = static_cast<long>(actual.width) * actual.height;
    CRgbaImage diff(actual.width, actual.height);
    for (std::size_t i = 0; i < actual.pixels.size(); i += 4) {
        bool differs = false;
        for (int c = 0; c < 4; ++c)
            if (std::abs(static_cast<int>(actual.pixels[i + c]) - static_cast<int>(expected.pixels[i + c])) > threshold)
                differs = true;
        if (differs)
            ++d.differing;
        const int grey = (actual.pixels[i] + actual.pixels[i + 1] + actual.pixels[i + 2]) / 3;
        diff.pixels[i] = differs ? 255 : static_cast<std::uint8_t>(192 + grey / 4);
        diff.pixels[i + 1] = differs ? 0 : static_cast<std::uint8_t>(192 + grey / 4);
        diff.pixels[i + 2] = differs ? 0 : static_cast<std::uint8_t>(192 + grey / 4);
        diff.pixels[i + 3] = 255;
    }
    if (!diffPath.empty() && d.differing > 0)
        SavePng(diff, diffPath);
    return d;
}

struct GoldenResult {
    bool matches = false;
    std::string message;
};

// Compares actual with the golden PNG; the actual image and, on a mismatch, a difference picture
// go to outputFolder.
inline GoldenResult CheckGolden(const CRgbaImage& actual, const std::string& goldenPath,
                                const std::string& outputFolder, int threshold = 48, double allowedFraction = 0.002)
{
    namespace fs = std::filesystem;
    GoldenResult result;
    std::error_code ec;
    fs::create_directories(outputFolder, ec);
    const std::string stem = fs::path(goldenPath).stem().string();
    const std::string actualPath = (fs::path(outputFolder) / (stem + ".actual.png")).string();
    SavePng(actual, actualPath);

    const CRgbaImage expected = LoadPng(goldenPath);
    const std::string diffPath = (fs::path(outputFolder) / (stem + ".diff.png")).string();
    const Difference d = Compare(actual, expected, threshold, diffPath);
    if (!d.sameSize) {
        result.message = "size differs from the golden " + goldenPath + " (actual in " + actualPath + ")";
        return result;
    }
    result.matches = d.Fraction() <= allowedFraction;
    result.message = std::to_string(d.differing) + " of " + std::to_string(d.total) + " pixels differ from " +
                     goldenPath + " (actual " + actualPath + ", difference " + diffPath + ")";
    return result;
}

}  // namespace image_compare
