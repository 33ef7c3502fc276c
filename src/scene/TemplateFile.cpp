/*
 * Reads one template category file into measured scene roots sorted by aspect. Load records the
 * path, empties the entries and passes the archive from the data-file envelope to ReadTemplates.
 * ReadTemplates checks the header, reads each record, updates it with identity matrices so that
 * its canvas can be measured, and sorts what it kept.
 */
#include "scene/TemplateFile.h"

#include "graphics/DataEnvelope.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "platform/core/CException.h"

#include <algorithm>

namespace {

// The smallest scene-root record: its magic and version.
constexpr uint64_t kMinRecord = 8;

} // namespace

void TemplateFile::Clear() {
    entries.clear();
}

int TemplateFile::Load(const std::string& newPath) {
    path = newPath;
    Clear();
    return ReadDataFile(path, DataFileKind::Template, [this](CArchive& ar) { return ReadTemplates(ar) != 0; })
               ? 1
               : 0;
}

int TemplateFile::ReadTemplates(CArchive& ar) {
    uint32_t magic = 0, version = 0, count = 0;
    ar >> magic >> version >> count;
    if (magic != kMagic || version > kVersion) return 0;
    // A count that the remaining bytes could not hold, at eight bytes per record, is refused
    // before any record is read. For example, 40 bytes left allow at most 5 records.
    if (count > ar.BytesLeft() / kMinRecord) return 0;
    int ok = 1;
    try {
        for (uint32_t i = 0; i < count && ok; ++i) {
            auto s = std::make_unique<TmpScene>();
            ok = s->Read(ar) ? 1 : 0;
            if (!ok) break;
            s->ClearCache();
            // The identity update lays the scene out so that GetCanvasRect can measure it at scale
            // 1.
            const Mat4 m1 = MatIdentity();
            VERIFY_STATUS_T("s->Update(m1,m1,m1)", s->Update(m1, m1, m1));
            s->canvas = s->GetCanvasRect(1);
            entries.push_back(std::move(s));
        }
    } catch (const CException&) {
        // An archive exception ends the read with 0, but the templates kept before it still get
        // sorted.
        ok = 0;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a->Aspect() < b->Aspect(); });
    return ok;
}
