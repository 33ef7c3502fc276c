// The band writer: PNG and JPEG files of any size up to 65000 pixels a side,
// rendered and written one band of about job.bandpixels pixels at a time.

#include "app/BandEncoder.h"
#include "app/ExportJob.h"
#include "app/PngIdat.h"

#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/MulDiv.h"
#include "scene/KxScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include <jerror.h>

namespace {

// Output of both libraries into the job's file. A failed write is noted here
// and turned into the library's own error after the exception is gone.
bool WriteOut(ExportJob& job, const void* data, size_t n) {
    try {
        job.file->Write(data, n);
        return true;
    } catch (const CFileException& e) {
        job.WriteFailed(e);
    } catch (const CException&) {
    }
    return false;
}

void PngWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* job = static_cast<ExportJob*>(png_get_io_ptr(png));
    if (!WriteOut(*job, data, n)) png_error(png, "the file could not be written");
}

void PngFlush(png_structp) {}

// libjpeg destination: a fixed buffer emptied into the job's file.
struct JpegDest {
    jpeg_destination_mgr pub;
    ExportJob* job;
    JOCTET buffer[16384];
};

void JpegInitDest(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<JpegDest*>(cinfo->dest);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = sizeof d->buffer;
}

boolean JpegEmptyBuffer(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<JpegDest*>(cinfo->dest);
    if (!WriteOut(*d->job, d->buffer, sizeof d->buffer)) ERREXIT(cinfo, JERR_FILE_WRITE);
    JpegInitDest(cinfo);
    return TRUE;
}

void JpegTermDest(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<JpegDest*>(cinfo->dest);
    if (!WriteOut(*d->job, d->buffer, sizeof d->buffer - d->pub.free_in_buffer))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

// libjpeg's fatal errors come back to ExportLarge with the text kept.
void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ExportJpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Row y0 of band k of bands over height rows: the single-precision band
// height times k, halves away from zero.
int32_t BandStart(int32_t height, int32_t bands, int32_t k) {
    const float step = static_cast<float>(height) / static_cast<float>(bands);
    return static_cast<int32_t>(std::lround(step * static_cast<float>(k)));
}

} // namespace

namespace {

// Band k of bands over job.rect.
CRect BandRect(const ExportJob& job, int32_t bands, int32_t k) {
    return {job.rect.left, job.rect.top + BandStart(job.height, bands, k), job.rect.right,
            job.rect.top + BandStart(job.height, bands, k + 1)};
}

// Keeps the scene's caches across the bands while it lives, when the caches
// of the objects that show in any one band fit job.keepbytes.
class KeptCaches {
  public:
    KeptCaches(const ExportJob& job, KxScene* scene) : scene(scene) {
        if (job.keepbytes <= 0 || !scene->BeginKeep(job.rect, 1)) return;
        kept = true;
        const int32_t bands = BandCount(job, true);
        for (int32_t k = 0; k < bands && kept; ++k)
            kept = scene->KeptBytes(BandRect(job, bands, k)) <= job.keepbytes;
        if (!kept) scene->EndKeep();
    }
    ~KeptCaches() {
        if (kept) scene->EndKeep();
    }
    bool Kept() const { return kept; }
    KeptCaches(const KeptCaches&) = delete;
    KeptCaches& operator=(const KeptCaches&) = delete;

  private:
    KxScene* scene;
    bool kept = false;
};

} // namespace

bool RenderBands(ExportJob& job, KxScene* scene, SImage& img, const std::function<bool(SImage&)>& sink) {
    const KeptCaches keep(job, scene);
    const int32_t bands = BandCount(job, keep.Kept());
    // The dialog shows for pictures of several plain bands, however the
    // kept caches cut the picture.
    if (BandCount(job, false) > 1 && job.owner) {
        VERIFY_CALL_T("prdlg.Create(IDD_EXPORT_PROGRESS,mw)", job.prdlg.Create(&ExportProgress::kTemplate, job.owner));
        job.prdlg.ShowWindow(SW_SHOW);
    }
    for (int32_t k = 0; k < bands; ++k) {
        const CRect r1 = BandRect(job, bands, k);
        VERIFY_CALL_T("img.Create(r1.Width(),r1.Height())", img.Blank(r1.Width(), r1.Height()));
        if (img.w != r1.Width() || img.h != r1.Height()) return false;
        if (VERIFY_STATUS_T("scene->ExportRender(img,-r1.TopLeft())", scene->ExportRender(img, -r1.TopLeft(), 1)) != 0)
            return false;
        if (!sink(img)) return false;
        if (bands > 1 && job.prdlg.IsWindowAlive()) {
            job.prdlg.m_progress.SetPos(100 * (k + 1) / bands);
            job.prdlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
            MSG msg;
            while (PeekMessage(&msg, &job.prdlg, 0, 0, PM_REMOVE))
                job.prdlg.IsDialogMessage(&msg);
        }
    }
    return true;
}

namespace {

// Renders the bands on this thread, each turned in place into the rows of
// the file (kind as for SImage::ExportRow), while write, on the encoder
// thread, writes them (FileRow). 0, or 1 when a band image cannot be made, an
// object cannot be rendered or write fails.
int RenderAndWrite(ExportJob& job, KxScene* scene, int kind, std::function<bool(BandEncoder&)> write) {
    BandEncoder encoder(std::move(write));
    SImage img;
    const bool rendered = RenderBands(job, scene, img, [&](SImage& band) {
        for (int32_t y = 0; y < band.h; ++y)
            band.ExportRow(y, kind, job.background);
        return encoder.Put(band);
    });
    return encoder.Finish(rendered) ? 0 : 1;
}

// Row y of a band that RenderAndWrite has turned into the file's rows.
uint8_t* FileRow(SImage& band, int32_t y) {
    return reinterpret_cast<uint8_t*>(band.PixelPtr(0, y));
}

// The JPEG settings, read before the encoder thread starts.
struct JpegSettings {
    int quality;
    bool baseline;
    UINT16 density;
};

// Encoder thread: the whole JPEG. False after a libjpeg error (a failed write
// among them) or when the bands were abandoned.
bool EncodeJpeg(ExportJob& job, const JpegSettings& settings, BandEncoder& encoder) {
    jpeg_compress_struct& c = job.jpeg;
    c.err = jpeg_std_error(&job.jerr.pub);
    job.jerr.pub.error_exit = JpegErrorExit;
    if (setjmp(job.jerr.jump)) {
        jpeg_destroy_compress(&c);
        return false;
    }
    jpeg_create_compress(&c);
    // Freed with the compression record.
    auto* dest = static_cast<JpegDest*>(
        (*c.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&c), JPOOL_PERMANENT, sizeof(JpegDest)));
    dest->pub.init_destination = JpegInitDest;
    dest->pub.empty_output_buffer = JpegEmptyBuffer;
    dest->pub.term_destination = JpegTermDest;
    dest->job = &job;
    c.dest = &dest->pub;
    c.image_width = static_cast<JDIMENSION>(job.width);
    c.image_height = static_cast<JDIMENSION>(job.height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, settings.quality, settings.baseline);
    c.density_unit = 1;
    c.X_density = c.Y_density = settings.density;
    jpeg_start_compress(&c, TRUE);
    while (SImage* band = encoder.Take())
        for (int32_t y = 0; y < band->h; ++y) {
            JSAMPROW rows[1] = {FileRow(*band, y)};
            jpeg_write_scanlines(&c, rows, 1);
        }
    if (!encoder.Abandoned()) jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return !encoder.Abandoned();
}

int WriteJpeg(ExportJob& job, KxScene* scene) {
    const JpegSettings settings{job.jpegQuality, job.jpegBaseline,
                                static_cast<UINT16>(std::min<uint32_t>(scene->dpi, 65535))};
    return RenderAndWrite(job, scene, 2, [&](BandEncoder& e) { return EncodeJpeg(job, settings, e); });
}

// Encoder thread: the PNG from its header on, the rows through idat. False
// after a libpng error (a failed write among them) or when the bands were
// abandoned.
bool EncodePng(ExportJob& job, int kind, png_uint_32 ppm, PngIdat& idat, BandEncoder& encoder) {
    if (setjmp(png_jmpbuf(job.png))) return false;
    png_set_write_fn(job.png, &job, PngWrite, PngFlush);
    png_set_IHDR(job.png, job.info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height),
                 8, kind == 0 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(job.png, job.info, ppm, ppm, PNG_RESOLUTION_METER);
    png_write_info(job.png, job.info);
    while (SImage* band = encoder.Take())
        for (int32_t y = 0; y < band->h; ++y)
            idat.Row(job.png, FileRow(*band, y));
    if (encoder.Abandoned()) return false;
    idat.Finish(job.png);
    return true;
}

int WritePng(ExportJob& job, KxScene* scene, int kind) {
    PngIdat idat(static_cast<size_t>(job.width) * (kind == 0 ? 4 : 3));
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (job.png) job.info = png_create_info_struct(job.png);
    if (!job.png || !job.info || !idat.Ready()) {
        ReportError("not enough memory to complete operation", 0);
        png_destroy_write_struct(&job.png, &job.info);
        return 1;
    }
    const auto ppm = static_cast<png_uint_32>(std::lround(static_cast<float>(scene->dpi) * 100 / 2.54f));
    const int result =
        RenderAndWrite(job, scene, kind, [&](BandEncoder& e) { return EncodePng(job, kind, ppm, idat, e); });
    png_destroy_write_struct(&job.png, &job.info);
    return result;
}

} // namespace

int32_t BandCount(const ExportJob& job, bool kept) {
    return MulDiv(job.width, job.height, kept ? job.keptbandpixels : job.bandpixels) + 1;
}

int ExportLarge(ExportJob& job, KxScene* scene, Wnd* mw, int kind) {
    job.owner = mw;
    const int result = kind == 2 ? WriteJpeg(job, scene) : WritePng(job, scene, kind);
    if (job.prdlg.IsWindowAlive()) job.prdlg.DestroyWindow();
    return result;
}
