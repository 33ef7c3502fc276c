#include "graphics/ImageImport.h"

#include "graphics/ImageFormat.h"
#include "graphics/ImageLibraryPolicy.h"
#include "platform/core/CxImage.h"
#include "platform/core/ProgramFolder.h"

#include <Magick++.h>
#include <libraw.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace {

// Decoders the image library may run, directly or for the parts of another
// format (an icon holds PNG or DIB images, a metafile DIB images). Every other
// decoder, every delegate (external program) and every filter is refused.
const char kPolicy[] = "<policymap>"
                       "<policy domain=\"delegate\" rights=\"none\" pattern=\"*\"/>"
                       "<policy domain=\"filter\" rights=\"none\" pattern=\"*\"/>"
                       "<policy domain=\"path\" rights=\"none\" pattern=\"@*\"/>"
                       "<policy domain=\"coder\" rights=\"none\" pattern=\"*\"/>"
                       "<policy domain=\"coder\" rights=\"read\" "
                       "pattern=\"{BMP,DIB,GIF,JPEG,PNG,ICO,TIFF,TGA,PCX,WBMP,WMF,JP2,J2K,MNG}\"/>"
                       "</policymap>";

// The raw decoder's parallel loops run on whichever OpenMP runtime is loaded;
// each gets one thread a region, so that no thread pool is started.
void LimitOpenMpThreads() {
    for (const char* lib : {"libgomp.so.1", "libomp.so.5"}) {
        void* h = dlopen(lib, RTLD_NOW | RTLD_NOLOAD);
        if (!h) continue;
        if (auto set = reinterpret_cast<void (*)(int)>(dlsym(h, "omp_set_num_threads"))) set(1);
        dlclose(h);
    }
}

// Starts the library. A policy file of the machine's may hold resource
// limits below the program's own, and the library lets no program raise a
// limit above its policy's: the program's limits are in a policy file of the
// program folder, which the library is given to read first. The folder goes
// by its descriptor, as the library splits its search path at ':'.
void StartWithOwnLimits() {
    const std::string program = ProgramFolder();
    const int fd = program.empty() ? -1
                                   : open((program + "/" + kImageLibraryPolicyFolder).c_str(),
                                          O_PATH | O_DIRECTORY | O_CLOEXEC);
    const char* was = std::getenv("MAGICK_CONFIGURE_PATH");
    const std::string before = was ? was : "";
    if (fd >= 0) {
        const std::string own = "/proc/self/fd/" + std::to_string(fd);
        setenv("MAGICK_CONFIGURE_PATH", (was ? own + ":" + before : own).c_str(), 1);
    }
    Magick::InitializeMagick(nullptr);
    if (was)
        setenv("MAGICK_CONFIGURE_PATH", before.c_str(), 1);
    else
        unsetenv("MAGICK_CONFIGURE_PATH");
    if (fd >= 0) close(fd);
}

bool InitImageLibrary() {
    static const bool ok = [] {
        LimitOpenMpThreads();
        StartWithOwnLimits();
        MagickCore::ExceptionInfo* e = MagickCore::AcquireExceptionInfo();
        const bool policy = MagickCore::SetMagickSecurityPolicy(kPolicy, e) != MagickCore::MagickFalse;
        MagickCore::DestroyExceptionInfo(e);
        Magick::ResourceLimits::thread(1);
        return policy;
    }();
    return ok;
}

// The library takes pictures of up to maxPixels, and no more of its memory
// or disk than they need. Its sides are limited by the program's cap alone,
// so that a picture is measured before the library can refuse it.
void LimitLibrary(uint64_t maxPixels) {
    Magick::ResourceLimits::width(kMaxImportPixels);
    Magick::ResourceLimits::height(kMaxImportPixels);
    Magick::ResourceLimits::area(maxPixels);
    const uint64_t bytes = maxPixels * kMagickBytesPerPixel;
    Magick::ResourceLimits::memory(bytes);
    Magick::ResourceLimits::map(bytes);
    Magick::ResourceLimits::disk(bytes);
}

// The library module that decodes magick ("BMP3" comes from the BMP module).
std::string CoderModule(const std::string& magick) {
    MagickCore::ExceptionInfo* e = MagickCore::AcquireExceptionInfo();
    const MagickCore::MagickInfo* info = MagickCore::GetMagickInfo(magick.c_str(), e);
    MagickCore::DestroyExceptionInfo(e);
    return info && info->magick_module ? info->magick_module : "";
}

// Copies the first frame into cx, rows turned bottom-up.
bool FillFromMagick(Magick::Image& img, CxImage& cx) {
    const size_t w = img.columns(), h = img.rows();
    const MagickCore::ColorspaceType cs = img.colorSpace();
    if (cs != MagickCore::sRGBColorspace && cs != MagickCore::GRAYColorspace &&
        cs != MagickCore::TransparentColorspace)
        img.colorSpace(MagickCore::sRGBColorspace);
    const bool alpha = img.matte();
    if (!cx.Create(static_cast<int32_t>(w), static_cast<int32_t>(h))) return false;
    if (alpha && !cx.AlphaCreate()) return false;
    for (size_t y = 0; y < h; ++y) {
        const int32_t row = static_cast<int32_t>(h - 1 - y);
        img.write(0, static_cast<ssize_t>(y), w, 1, "BGR", MagickCore::CharPixel, cx.GetRow(row));
        if (alpha)
            img.write(0, static_cast<ssize_t>(y), w, 1, "A", MagickCore::CharPixel, cx.GetAlphaRow(row));
    }
    return true;
}

// False, noting the size in tooLarge, when w x h pixels are more than maxPixels.
bool SizeAllowed(uint64_t w, uint64_t h, uint64_t maxPixels, ImportSize* tooLarge) {
    if (w * h <= maxPixels && w <= INT32_MAX && h <= INT32_MAX) return true;
    if (tooLarge) *tooLarge = {w, h};
    return false;
}

// The library's words in what it threw: its message without the program's
// name in front nor the file and source place after.
std::string LibraryWords(const Magick::Exception& e) {
    std::string text = e.what();
    const size_t client = text.find(": ");
    if (client != std::string::npos) text.erase(0, client + 2);
    for (const char* tail : {" `", " @ "}) {
        const size_t at = text.find(tail);
        if (at != std::string::npos) text.erase(at);
    }
    return text;
}

// Runs a step of the library's decoding. A warning that the data is corrupt
// refuses the picture, its words going to damage; the library's other
// warnings (a tag it does not know, say) leave the picture as decoded.
bool Decoded(const std::function<void()>& step, std::string& damage) {
    try {
        step();
    } catch (const Magick::Warning& w) {
        for (const Magick::Exception* e = &w; e; e = e->nested())
            if (dynamic_cast<const Magick::WarningCorruptImage*>(e)) {
                damage = LibraryWords(*e);
                return false;
            }
    }
    return true;
}

bool DecodeWithMagick(const uint8_t* data, size_t size, const char* coder, uint64_t maxPixels, CxImage& cx,
                      ImportSize* tooLarge, std::string& damage) {
    if (!InitImageLibrary()) return false;
    LimitLibrary(std::min(maxPixels, kMaxImportPixels));
    const Magick::Blob blob(data, size);
    Magick::Image img;
    // Warnings are thrown: the one of corrupt data refuses the picture.
    img.quiet(false);
    img.subImage(0);
    img.subRange(1);
    img.magick(coder);
    if (!Decoded([&] { img.ping(blob); }, damage)) return false;
    if (!SizeAllowed(img.columns(), img.rows(), maxPixels, tooLarge)) return false;
    if (!Decoded([&] { img.read(blob); }, damage)) return false;
    const uint64_t w = img.columns(), h = img.rows();
    if (w == 0 || h == 0) {
        damage = "the decoder gave no picture";
        return false;
    }
    if (!SizeAllowed(w, h, maxPixels, tooLarge)) return false;
    // The decoder that ran is the one asked for: the library did not pick
    // another from the contents.
    if (CoderModule(img.magick()) != CoderModule(coder)) return false;
    // The TGA decoder gives the rows and columns in the file's order and
    // tells the file's origin as the orientation.
    if (std::strcmp(coder, "TGA") == 0) {
        const MagickCore::OrientationType o = img.orientation();
        if (o == MagickCore::BottomLeftOrientation || o == MagickCore::BottomRightOrientation) img.flip();
        if (o == MagickCore::TopRightOrientation || o == MagickCore::BottomRightOrientation) img.flop();
    }
    return FillFromMagick(img, cx);
}

// Notes where the raw decoder found the data damaged: an offset, or -1 for
// data cut short.
void NoteDataError(void* data, const char*, const int offset) {
    auto* damage = static_cast<std::string*>(data);
    if (damage->empty())
        *damage = offset < 0 ? "the raw data is cut short"
                             : "the raw data is damaged at byte " + std::to_string(offset);
}

struct RawImageFree {
    void operator()(libraw_processed_image_t* p) const { LibRaw::dcraw_clear_mem(p); }
};

// Camera raw: false when the raw decoder does not know the data, or finds
// it damaged, which damage then tells.
bool DecodeRaw(const uint8_t* data, size_t size, uint64_t maxPixels, CxImage& cx, ImportSize* tooLarge,
               std::string& damage) {
    InitImageLibrary(); // the shared thread pool is limited there
    auto raw = std::make_unique<LibRaw>();
    raw->set_dataerror_handler(NoteDataError, &damage);
    libraw_output_params_t& p = raw->imgdata.params;
    p.output_bps = 8;
    p.max_raw_memory_mb = static_cast<unsigned>(std::max<uint64_t>(64, (maxPixels * 8) >> 20));
    if (raw->open_buffer(const_cast<uint8_t*>(data), size) != LIBRAW_SUCCESS) {
        damage.clear(); // not data the raw decoder knows
        return false;
    }
    const libraw_image_sizes_t& s = raw->imgdata.sizes;
    if (s.width == 0 || s.height == 0 || !SizeAllowed(s.width, s.height, maxPixels, tooLarge) ||
        !SizeAllowed(s.raw_width, s.raw_height, maxPixels, tooLarge))
        return false;
    if (raw->unpack() != LIBRAW_SUCCESS || !damage.empty() || raw->dcraw_process() != LIBRAW_SUCCESS ||
        !damage.empty())
        return false;
    int err = 0;
    std::unique_ptr<libraw_processed_image_t, RawImageFree> out(raw->dcraw_make_mem_image(&err));
    if (!out || out->type != LIBRAW_IMAGE_BITMAP || out->bits != 8 || (out->colors != 3 && out->colors != 1))
        return false;
    const uint64_t w = out->width, h = out->height, n = out->colors;
    if (w == 0 || h == 0 || !SizeAllowed(w, h, maxPixels, tooLarge) || out->data_size < w * h * n)
        return false;
    if (!cx.Create(static_cast<int32_t>(w), static_cast<int32_t>(h))) return false;
    for (uint64_t y = 0; y < h; ++y) {
        const uint8_t* src = out->data + y * w * n;
        uint8_t* dst = cx.GetRow(static_cast<int32_t>(h - 1 - y));
        for (uint64_t x = 0; x < w; ++x, src += n, dst += 3) {
            dst[0] = src[n - 1];
            dst[1] = src[n / 2];
            dst[2] = src[0];
        }
    }
    return true;
}

} // namespace

bool ImportImage(const uint8_t* data, size_t size, CxImage& cx, uint64_t maxPixels, ImportSize* tooLarge,
                 std::string* damage) {
    cx.Destroy();
    if (tooLarge) *tooLarge = {};
    if (damage) damage->clear();
    if (!data || size == 0) return false;
    bool ok = false;
    std::string told;
    try {
        ImageFormat f = DetectImageFormat(data, size);
        // Camera raw files are mostly TIFF underneath: the raw decoder has
        // the first say on those and on files without a known signature.
        // Data it knows and finds damaged is refused for it.
        if (f == ImageFormat::Tiff || f == ImageFormat::Unknown)
            ok = DecodeRaw(data, size, maxPixels, cx, tooLarge, told);
        if (!ok && told.empty() && f == ImageFormat::Unknown) f = DetectHeaderlessFormat(data, size);
        if (!ok && told.empty() && f != ImageFormat::Unknown) {
            cx.Destroy();
            ok = DecodeWithMagick(data, size, ImageFormatCoder(f), maxPixels, cx, tooLarge, told);
        }
    } catch (const Magick::ErrorResourceLimit&) {
        ok = false;
    } catch (const Magick::Exception& e) {
        // The decoder refused the data.
        told = LibraryWords(e);
        ok = false;
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) cx.Destroy();
    if (ok && tooLarge) *tooLarge = {};
    if (!ok && damage && !(tooLarge && tooLarge->width != 0)) *damage = told;
    return ok;
}

std::string DamagedText(const std::string& damage) {
    const bool stop = !damage.empty() && damage.back() == '.';
    return "The picture's data is damaged or cut short: " + damage + (stop ? "" : ".");
}

std::string TooLargeText(const ImportSize& size, uint64_t maxPixels) {
    return "The picture is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
           " pixels, more than the " + std::to_string(maxPixels) + " pixels a picture may have.";
}
