/*
 * Drives one raster export of the global scene: the path's extension picks the format, JPEG asks
 * for its settings, and the picture is sized from the scene's export rectangle and refused past
 * the limits. Then the target is opened and GIF and BMP are built whole in memory, while PNG and
 * JPEG go to the band writer. Failed writes are noted in job.writeError by the helpers and
 * reported once at the end; other failures are reported where they happen.
 */
#include "app/BmpWriter.h"
#include "app/ExportJob.h"
#include "app/GifWriter.h"
#include "app/JpegParams.h"

#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/FileMessage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MulDiv.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <cstring>
#include <strings.h>

namespace {

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    // Compares the last strlen(tail) characters without regard to case; no dot is needed, so a
    // path ending in "xpng" also counts as "png".
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// 0 PNG with alpha, 1 PNG, 2 JPEG, 3 GIF, 4 BMP; -1 for any other extension.
int KindOf(const std::string& path, bool transparent) {
    // Transparency only changes the PNG kind; JPEG, GIF and BMP ignore it.
    if (EndsWith(path, "png")) return transparent ? 0 : 1;
    if (EndsWith(path, "jpg") || EndsWith(path, "jpeg")) return 2;
    if (EndsWith(path, "gif")) return 3;
    if (EndsWith(path, "bmp")) return 4;
    return -1;
}

// Puts the written file in place; false with job.writeError set.
bool CloseFile(ExportJob& job) {
    try {
        // Closing puts the written file in place, so a failure here is still a write failure.
        job.file->Close();
        return true;
    } catch (const CFileException& e) {
        job.WriteFailed(e);
    }
    return false;
}

// GIF or BMP bytes into the job's file; false with job.writeError set.
bool WriteBytes(ExportJob& job, const std::vector<uint8_t>& bytes) {
    try {
        job.file->Write(bytes.data(), bytes.size());
    } catch (const CFileException& e) {
        job.WriteFailed(e);
        return false;
    }
    // Closed only after the bytes were written; on failure the archive stays unclosed for
    // ExportImage to drop.
    return CloseFile(job);
}

// GIF (kind 3) or BMP (kind 4) built whole in memory.
int ExportSmall(ExportJob& job, KxScene* scene, int kind) {
    const int32_t iw = job.width, ih = job.height;
    SImage img;
    VERIFY_CALL_T("img.Create(iw,ih)", img.Create(iw, ih));
    const CPoint topLeft = job.rect.TopLeft();
    // Shifting by the negative top-left corner puts the corner of job.rect at pixel 0,0 of img.
    if (VERIFY_STATUS_T("scene->ExportRender(img,-bb.TopLeft())", scene->ExportRender(img, -topLeft, 1)) != 0)
        return 1;
    img.Flatten(job.background);
    if (!VERIFY_CALL_T("cxi.CreateFromArray((BYTE*)img.buf,iw,ih,32,4*iw,1)",
                       img.w == iw && img.h == ih && iw > 0))
        return 1;
    std::vector<uint8_t> bytes;
    if (kind == 3) {
        RGBQUAD pal[256];
        std::vector<uint8_t> indices;
        if (!VERIFY_CALL_T("cxi.DecreaseBpp(8,true,pal)",
                           MakeGifPalette(img, pal) && DiffuseToPalette(img, pal, indices)))
            return 1;
        // The full-colour pixels are freed before encoding, since only the indices and the palette
        // are needed from here on.
        img.Clear();
        if (!VERIFY_CALL_T("cxi.Save(path,CXIMAGE_FORMAT_GIF)", EncodeGif(iw, ih, indices, pal, bytes)))
            return 1;
    } else if (!VERIFY_CALL_T("cxi.Save(path,CXIMAGE_FORMAT_BMP)", EncodeBmp(img, scene->dpi, bytes))) {
        return 1;
    }
    return WriteBytes(job, bytes) ? 0 : 1;
}

// The band writer for kinds 0 to 2. A failed write is the file's, told
// by the caller; any other failure is reported here.
int ExportBands(ExportJob& job, KxScene* scene, Wnd* mw, int kind) {
    CWaitCursor wait;
    const char* const expression = "ExportLarge(scene,mw,imt)";
    {
        const VerifyScope scope(expression, __FILE__, __LINE__);
        const int result = ExportLarge(job, scene, mw, kind);
        if (result != 0) {
            // A nonzero writeError means the file write failed, which ExportImage reports once;
            // any other failure is reported here.
            if (job.writeError == 0) ReportError(expression, result);
            return 1;
        }
    }
    return CloseFile(job) ? 0 : 1;
}

} // namespace

int ExportImage(ExportJob& job, Wnd* mw) {
    KxScene* scene = StBase::gscene;
    const int kind = KindOf(job.path, scene->transparent != 0);
    if (kind < 0) {
        AfxMessageBox("File extension is not valid: " + job.path);
        return 1;
    }
    if (kind == 2) {
        JpegParams dlg(mw);
        if (dlg.DoModal() != IDOK) return 1;
        job.jpegQuality = dlg.quality;
        job.jpegBaseline = dlg.baseline;
    }
    job.rect = scene->GetExportRect(1);
    job.width = job.rect.Width();
    job.height = job.rect.Height();
    // The canvas colour is packed as 0x00RRGGBB for flattening and for the rows of the band
    // writer.
    job.background = PackRgb(HlsToRgb(scene->bkcolor));
    if (job.width > 65000 || job.height > 65000) {
        AfxMessageBox(
            "Canvas resolution is too large. Please edit image options and decrease image resolution or "
            "canvas width/height",
            MB_ICONERROR);
        return 1;
    }
    // GIF and BMP are built whole in memory, so large ones are refused: 2000 x 1000 gives a
    // quotient of 1.
    if (kind >= 3 && MulDiv(job.width, job.height, 2000000) > 0) {
        AfxMessageBox("Large images should be saved as a jpeg or png files", MB_ICONERROR);
        return 1;
    }
    try {
        job.file = std::make_unique<CArchive>(job.path, CArchive::store);
    } catch (const CFileException& e) {
        AfxMessageBox(FileFailureText("File couldn't be opened for writing: ", job.path, e.m_lOsError),
                      MB_ICONERROR);
        return 1;
    }
    // Only a complete file replaces the old one: the file is dropped unclosed otherwise.
    const int result = kind >= 3 ? ExportSmall(job, scene, kind) : ExportBands(job, scene, mw, kind);
    job.file.reset();
    // WriteFailed sets writeError wherever a write or close failed, in WriteBytes, CloseFile or
    // inside the band writer, so this one message covers them all.
    if (job.writeError != 0)
        AfxMessageBox(FileFailureText("File couldn't be written: ", job.path, job.writeError), MB_ICONERROR);
    return result;
}
