/*
 * Builds the image library's resource-limit policy text and defines the cache bytes a pixel on
 * which its byte limits rest.
 */
#include "graphics/ImageLibraryPolicy.h"

#include "graphics/ImageImport.h"

#include <Magick++.h>

const uint64_t kMagickBytesPerPixel = sizeof(MagickCore::PixelPacket) + sizeof(MagickCore::IndexPacket);

std::string ImageLibraryLimitsPolicy() {
    const std::string pixels = std::to_string(kMaxImportPixels);
    // Area, width and height get the pixel cap; memory, map and disk get the cap times the bytes a
    // pixel.
    const std::string bytes = std::to_string(kMaxImportPixels * kMagickBytesPerPixel);
    std::string xml = "<policymap>\n";
    for (const char* name : {"area", "width", "height"})
        xml += std::string("  <policy domain=\"resource\" name=\"") + name + "\" value=\"" + pixels + "\"/>\n";
    for (const char* name : {"memory", "map", "disk"})
        xml += std::string("  <policy domain=\"resource\" name=\"") + name + "\" value=\"" + bytes + "\"/>\n";
    return xml + "</policymap>\n";
}
