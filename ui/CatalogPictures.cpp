/*
 * Picks one of three embedded SVG drawings by the scope, with the modular devices as the fallback,
 * and wraps it in a bitmap bundle.
 */
#include "ui/CatalogPictures.h"

#include <span>

#include "model/DeviceTables.h"

// The drawings the build embeds (resources/icons/catalog/).
std::span<const unsigned char> CatalogPictureModularDevicesSvg();
std::span<const unsigned char> CatalogPictureCabinetsSvg();
std::span<const unsigned char> CatalogPictureInstallationDevicesSvg();

wxBitmapBundle CatalogPicture(int scope)
{
    const std::span<const unsigned char> drawing = scope == DEVCLASS_CABINET_PART ? CatalogPictureCabinetsSvg()
                                                   : scope == DEVCLASS_INSTALLATION_DEVICE
                                                       ? CatalogPictureInstallationDevicesSvg()
                                                       : CatalogPictureModularDevicesSvg();
    // The 200 by 200 size is the bundle's default one; being vector data, the drawing can be
    // rendered sharply at other scales.
    return wxBitmapBundle::FromSVG(drawing.data(), drawing.size(), wxSize(200, 200));
}
