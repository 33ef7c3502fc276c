#pragma once

#include "app/ExportProgress.h"
#include "platform/core/CArchive.h"
#include "platform/core/CRect.h"

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE
#include <functional>
#include <memory>
#include <string>

#include <jpeglib.h>
#include <png.h>

class KxScene;
class SImage;
class Wnd;

// libjpeg's error manager with a way back to the exporter.
struct ExportJpegError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// One raster export, made by "Save Image As..." and dropped after it.
struct ExportJob {
    // Pixels in one band of the PNG and JPEG writers, about, when each band
    // renders its part of the objects.
    static constexpr int32_t kBandPixels = 10000000;
    // The same when the objects' caches are kept: each object is rendered
    // once whatever the bands, so small bands only save memory and let the
    // encoder thread start sooner.
    static constexpr int32_t kKeptBandPixels = 1000000;
    // Bytes the objects' caches may take when kept over all bands (each object
    // then rendered once). Larger, each band renders its part.
    static constexpr int64_t kKeepBytes = int64_t(64) << 20;

    std::string path;
    ExportProgress prdlg;           // its window exists only during a band export of several bands
    Wnd* owner = nullptr;           // prdlg's parent; without one, no dialog
    std::unique_ptr<CArchive> file; // the target, written beside it and put in place when complete
    int writeError = 0;             // the system's error number of a failed write, 0 while none
    CRect rect;                     // the picture at scale 1
    int32_t width = 0, height = 0;
    uint32_t background = 0; // the canvas colour, 0x00RRGGBB
    int jpegQuality = 95;    // a JPEG's, as chosen in its dialog
    bool jpegBaseline = true;
    png_structp png = nullptr;
    png_infop info = nullptr;
    jpeg_compress_struct jpeg{};
    ExportJpegError jerr{};
    int32_t bandpixels = kBandPixels;         // band sizes: tests make them small
    int32_t keptbandpixels = kKeptBandPixels; // the same with the caches kept
    int64_t keepbytes = kKeepBytes;   // cache budget: tests change it

    explicit ExportJob(std::string path) : path(std::move(path)) {}
    // Notes that writing the file failed with the error of e.
    void WriteFailed(const CFileException& e) { writeError = e.m_lOsError > 0 ? e.m_lOsError : EIO; }
};

// The whole export of StBase::gscene to job.path by its extension, over the
// main window mw: 0 after writing the file, 1 when refused, cancelled or failed.
int ExportImage(ExportJob& job, Wnd* mw);

// Writes the picture band by band to job.file as PNG (kind 0 with alpha,
// kind 1 without) or JPEG (kind 2). 0, or 1 after a libpng or libjpeg error
// (a failed write among them, which sets job.writeError).
int ExportLarge(ExportJob& job, KxScene* scene, Wnd* mw, int kind);

// The number of bands of a PNG or JPEG export: about one per job.bandpixels,
// or per job.keptbandpixels when the caches are kept.
int32_t BandCount(const ExportJob& job, bool kept);

// Renders the picture of job.rect band by band into img, handing each band to
// sink; with several bands and job.owner set, shows the progress dialog and
// keeps it painted (the caller destroys it). The objects' caches are kept
// across the bands when they fit job.keepbytes. False when a band image
// cannot be made, an object cannot be rendered or sink answers false.
bool RenderBands(ExportJob& job, KxScene* scene, SImage& img, const std::function<bool(SImage&)>& sink);
