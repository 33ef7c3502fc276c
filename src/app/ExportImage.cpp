#include "app/BmpWriter.h"
#include "app/ExportJob.h"
#include "app/GifWriter.h"
#include "app/JpegParams.h"

#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MulDiv.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <cerrno>
#include <cstring>
#include <strings.h>

namespace {

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// 0 PNG with alpha, 1 PNG, 2 JPEG, 3 GIF, 4 BMP; -1 for any other extension.
int KindOf(const std::string& path, bool transparent) {
    if (EndsWith(path, "png")) return transparent ? 0 : 1;
    if (EndsWith(path, "jpg") || EndsWith(path, "jpeg")) return 2;
    if (EndsWith(path, "gif")) return 3;
    if (EndsWith(path, "bmp")) return 4;
    return -1;
}

// Writes bytes beside path and renames them over it; false with errno set.
bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    try {
        CArchive ar(path, CArchive::store);
        ar.Write(bytes.data(), bytes.size());
        ar.Close();
        return true;
    } catch (const CFileException& e) {
        errno = e.m_lOsError;
    } catch (const CException&) {
    }
    return false;
}

// Puts the complete band export in place; false with errno set.
bool CloseFile(ExportJob& job) {
    try {
        job.file->Close();
        return true;
    } catch (const CFileException& e) {
        errno = e.m_lOsError;
    }
    return false;
}

// GIF (kind 3) or BMP (kind 4) built whole in memory.
int ExportSmall(ExportJob& job, KxScene* scene, int kind) {
    const int32_t iw = job.width, ih = job.height;
    SImage img;
    VERIFY_CALL_T("img.Create(iw,ih)", img.Create(iw, ih));
    const CPoint topLeft = job.rect.TopLeft();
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
        img.Clear();
        if (!VERIFY_CALL_T("cxi.Save(path,CXIMAGE_FORMAT_GIF)",
                           EncodeGif(iw, ih, indices, pal, bytes) && SaveBytes(job.path, bytes)))
            return 1;
        return 0;
    }
    if (!VERIFY_CALL_T("cxi.Save(path,CXIMAGE_FORMAT_BMP)",
                       EncodeBmp(img, scene->dpi, bytes) && SaveBytes(job.path, bytes)))
        return 1;
    return 0;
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
    }
    job.rect = scene->GetExportRect(1);
    job.width = job.rect.Width();
    job.height = job.rect.Height();
    job.background = PackRgb(HlsToRgb(scene->bkcolor));
    if (job.width > 65000 || job.height > 65000) {
        AfxMessageBox(
            "Canvas resolution is too large. Please edit image options and decrease image resolution or "
            "canvas width/height",
            MB_ICONERROR);
        return 1;
    }
    if (kind >= 3) {
        if (MulDiv(job.width, job.height, 2000000) > 0) {
            AfxMessageBox("Large images should be saved as a jpeg or png files", MB_ICONERROR);
            return 1;
        }
        return ExportSmall(job, scene, kind);
    }
    try {
        job.file = std::make_unique<CArchive>(job.path, CArchive::store);
    } catch (const CException&) {
        AfxMessageBox("File couldn't be opened for writing: " + job.path, MB_ICONERROR);
        return 1;
    }
    CWaitCursor wait;
    const int imt = kind;
    const int result = VERIFY_STATUS_T("ExportLarge(scene,mw,imt)", ExportLarge(job, scene, mw, imt));
    // Only a complete file replaces the old one.
    if (result != 0 || !VERIFY_CALL_T("fclose(file)", CloseFile(job))) {
        job.file.reset();
        return 1;
    }
    job.file.reset();
    return 0;
}
