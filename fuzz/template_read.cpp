// Reads a template file archive (or a whole template file when the input
// unpacks as one). Whatever is kept is in ascending aspect order with aspects
// that are numbers, and each kept template writes back to a record that
// reads as an equal scene.
#include "GeneratedSeeds.h"
#include "graphics/CuShape.h"
#include "graphics/DataEnvelope.h"
#include "graphics/FtLib.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "scene/KxShape.h"
#include "scene/StBase.h"
#include "scene/TemplateFile.h"

#include <cmath>
#include <vector>

namespace {

int Retry(const std::string&) {
    return IDOK;
}

// Templates of canvas 800 x 600, 600 x 800 and a free canvas around a shape.
std::vector<uint8_t> Seed() {
    std::vector<uint8_t> out;
    CArchive ar(out);
    ar << TemplateFile::kMagic << TemplateFile::kVersion << uint32_t{3};
    const int32_t sizes[][3] = {{1, 800, 600}, {1, 600, 800}, {0, 1, 1}};
    for (const auto& z : sizes) {
        KxSceneHolder s;
        s.fixed = static_cast<uint32_t>(z[0]);
        s.width = z[1];
        s.height = z[2];
        auto* shape = static_cast<KxShape*>(KxGroup::CreateObj(&s, KXT_SHAPE, 1));
        CuShape square;
        square.BuildRoundRect(40, 10);
        shape->SetOutline(square);
        shape->mat = MatScaleXY(50, 20);
        s.Write(ar);
    }
    ar.Close();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    SetErrorDialog(Retry);
    if (FtLib::InitLibrary() != 0) return 1;
    const std::vector<uint8_t> plain = Seed();
    WriteArchiveSeeds(argc, argv, DataFileKind::Template, {plain});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> contents = ArchiveOf(DataFileKind::Template, data, size);
    TemplateFile f;
    try {
        CArchive ar(contents.data(), contents.size());
        f.ReadTemplates(ar);
    } catch (const CException&) {
        if (!f.entries.empty()) __builtin_trap(); // only the header may throw
    }
    for (size_t i = 0; i < f.entries.size(); ++i) {
        const TmpScene& t = *f.entries[i];
        if (!std::isfinite(t.Aspect()) || (i > 0 && f.entries[i - 1]->Aspect() > t.Aspect())) __builtin_trap();
    }
    for (const auto& t : f.entries) {
        std::vector<uint8_t> out;
        CArchive ar(out);
        t->Write(ar);
        ar.Close();
        TmpScene again;
        CArchive in(out.data(), out.size());
        if (again.Read(in) != 1 || !again.IsEqual(t.get())) __builtin_trap();
    }
    f.Clear();
    StBase::bitman.FreeBitmaps({}, {});
    return 0;
}
