#include "graphics/SImage.h"

#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"

int SImage::Write(CArchive& ar) const {
    VERIFY_CALL_T("buf!=NULL", buf != nullptr);
    ar << uint32_t{1} << w << h;
    if (buf) ar.Write(buf, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    return 1;
}

int SImage::Read(CArchive& ar) {
    int32_t version, _w, _h;
    ar >> version;
    if (version > 1) return 0;
    ar >> _w >> _h;
    // The size comes from the file: the pixels must be there before anything
    // is allocated for them.
    const uint64_t bytes = _w < 0 || _h < 0 ? 0 : static_cast<uint64_t>(_w) * static_cast<uint64_t>(_h) * 4;
    if (_w < 0 || _h < 0 || bytes > ar.BytesLeft()) {
        Clear();
        return 0;
    }
    VERIFY_CALL_T("Create(_w,_h,0,0)", Create(_w, _h, 0, 0));
    if (bytes == 0) return 1;
    if (!buf) return 0; // out of memory, already reported
    return ar.Read(buf, bytes) == bytes ? 1 : 0;
}
