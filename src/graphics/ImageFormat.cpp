/*
 * Identifies an image file's format from its leading bytes and maps a format to the image
 * library's decoder name. DetectImageFormat tests fixed signatures in turn, a few with a length or
 * header check, and ends with a PCX header test. DetectHeaderlessFormat accepts TGA or WBMP only
 * when their header fields fit the data's length.
 */
#include "graphics/ImageFormat.h"

#include <cstring>

namespace {

// The size test comes first, so memcmp never reads past the data.
bool StartsWith(const uint8_t* data, size_t size, const char* sig, size_t n) {
    return size >= n && std::memcmp(data, sig, n) == 0;
}

// A little-endian 16-bit field.
uint32_t U16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}

bool IsTga(const uint8_t* d, size_t size) {
    if (size < 18) return false;
    const uint32_t idlen = d[0], cmtype = d[1], type = d[2];
    const uint32_t cmfirst = U16(d + 3), cmlen = U16(d + 5), cmbits = d[7];
    // Width and height are widened to 64 bits so that w * h * pixel cannot overflow.
    const uint64_t w = U16(d + 12), h = U16(d + 14);
    const uint32_t bits = d[16], desc = d[17];
    if (w == 0 || h == 0 || (desc & 0xC0) != 0 || (desc & 0x0F) > 8) return false;
    uint64_t cmbytes = 0;
    if (cmtype == 1) {
        if (type != 1 && type != 9) return false;
        if (cmbits != 15 && cmbits != 16 && cmbits != 24 && cmbits != 32) return false;
        // Palette entries cmfirst up to cmfirst + cmlen must fit 256 indexes, each pixel an 8-bit
        // index.
        if (cmlen == 0 || cmfirst + cmlen > 256 || bits != 8) return false;
        // For example, 256 entries of 24 bits make 768 palette bytes.
        cmbytes = uint64_t(cmlen) * ((cmbits + 7) / 8);
    } else if (cmtype == 0) {
        if (type == 2 || type == 10) {
            if (bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
        } else if (type == 3 || type == 11) {
            if (bits != 8) return false;
        } else {
            return false;
        }
    } else {
        return false;
    }
    // The head is header, image id and palette; at least one byte must follow it.
    const uint64_t head = 18 + idlen + cmbytes;
    if (size <= head) return false;
    // Bytes a pixel round up, so 15 bits take 2. A run-length file with 3-byte pixels and 400
    // bytes left may claim up to 400 / 4 * 128 + 128 = 12928 pixels.
    const uint64_t left = size - head, pixel = (bits + 7) / 8;
    // Run-length packets hold at most 128 pixels for 1 + pixel bytes.
    if (type >= 9) return w * h <= left / (1 + pixel) * 128 + 128;
    return w * h * pixel <= left;
}

// A multi-byte integer of 7 bits a byte, high bit set on every byte but the last.
bool ReadWbmpInt(const uint8_t* d, size_t size, size_t& pos, uint64_t& value) {
    value = 0;
    // At most four bytes are read; data that ends, or a fourth byte with its high bit set, fails.
    for (int i = 0; i < 4; ++i) {
        if (pos >= size) return false;
        const uint8_t b = d[pos++];
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return false;
}

bool IsWbmp(const uint8_t* d, size_t size) {
    if (size < 4 || d[0] != 0 || d[1] != 0) return false;
    size_t pos = 2;
    uint64_t w = 0, h = 0;
    if (!ReadWbmpInt(d, size, pos, w) || !ReadWbmpInt(d, size, pos, h)) return false;
    if (w == 0 || h == 0) return false;
    // One bit a pixel with rows padded to whole bytes: width 10 takes 2 bytes a row. pos never
    // passes size, so the subtraction cannot wrap.
    return (w + 7) / 8 * h <= size - pos;
}

bool IsPcx(const uint8_t* d, size_t size) {
    if (size < 128 || d[0] != 0x0A) return false;
    const uint8_t version = d[1], encoding = d[2], bits = d[3];
    if (version != 0 && version != 2 && version != 3 && version != 4 && version != 5) return false;
    if (encoding > 1 || (bits != 1 && bits != 2 && bits != 4 && bits != 8)) return false;
    // The 16-bit field at offset 8 must be no less than the one at 4, and the one at 10 no less
    // than the one at 6.
    return U16(d + 8) >= U16(d + 4) && U16(d + 10) >= U16(d + 6);
}

} // namespace

ImageFormat DetectImageFormat(const uint8_t* d, size_t size) {
    // Null data is Unknown whatever the size.
    if (!d) return ImageFormat::Unknown;
    if (StartsWith(d, size, "\x89PNG\r\n\x1a\n", 8)) return ImageFormat::Png;
    if (StartsWith(d, size, "\x8aMNG\r\n\x1a\n", 8)) return ImageFormat::Mng;
    if (StartsWith(d, size, "GIF87a", 6) || StartsWith(d, size, "GIF89a", 6)) return ImageFormat::Gif;
    if (StartsWith(d, size, "\xFF\xD8\xFF", 3)) return ImageFormat::Jpeg;
    if (StartsWith(d, size, "BM", 2) && size >= 26) return ImageFormat::Bmp;
    if (StartsWith(d, size, "II*\0", 4) || StartsWith(d, size, "MM\0*", 4) ||
        StartsWith(d, size, "II+\0", 4) || StartsWith(d, size, "MM\0+", 4))
        return ImageFormat::Tiff;
    // The count at offset 4 must be nonzero and its 16-byte entries after the 6-byte header must
    // fit in the data.
    if (StartsWith(d, size, "\0\0\1\0", 4) && size >= 22 && U16(d + 4) > 0 &&
        6 + 16 * uint64_t(U16(d + 4)) <= size)
        return ImageFormat::Ico;
    if (StartsWith(d, size, "\0\0\0\x0CjP  \r\n\x87\n", 12)) return ImageFormat::Jp2;
    if (StartsWith(d, size, "\xFF\x4F\xFF\x51", 4)) return ImageFormat::J2k;
    if (StartsWith(d, size, "\xD7\xCD\xC6\x9A", 4)) return ImageFormat::Wmf;
    if ((StartsWith(d, size, "\1\0\x09\0", 4) || StartsWith(d, size, "\2\0\x09\0", 4)) && size >= 18 &&
        (U16(d + 4) == 0x0300 || U16(d + 4) == 0x0100))
        return ImageFormat::Wmf;
    // PCX is matched by header fields, not a full signature, and is tested after every signature.
    if (IsPcx(d, size)) return ImageFormat::Pcx;
    return ImageFormat::Unknown;
}

ImageFormat DetectHeaderlessFormat(const uint8_t* d, size_t size) {
    if (!d) return ImageFormat::Unknown;
    // TGA is tried before WBMP, so data that fits both is TGA.
    if (IsTga(d, size)) return ImageFormat::Tga;
    if (IsWbmp(d, size)) return ImageFormat::Wbmp;
    return ImageFormat::Unknown;
}

const char* ImageFormatCoder(ImageFormat f) {
    switch (f) {
    case ImageFormat::Bmp:
        return "BMP";
    case ImageFormat::Gif:
        return "GIF";
    case ImageFormat::Jpeg:
        return "JPEG";
    case ImageFormat::Png:
        return "PNG";
    case ImageFormat::Ico:
        return "ICO";
    case ImageFormat::Tiff:
        return "TIFF";
    case ImageFormat::Tga:
        return "TGA";
    case ImageFormat::Pcx:
        return "PCX";
    case ImageFormat::Wbmp:
        return "WBMP";
    case ImageFormat::Wmf:
        return "WMF";
    case ImageFormat::Jp2:
        return "JP2";
    case ImageFormat::J2k:
        return "J2K";
    case ImageFormat::Mng:
        return "MNG";
    case ImageFormat::Unknown:
        break;
    }
    // Unknown gives null, as does any value outside the cases.
    return nullptr;
}
