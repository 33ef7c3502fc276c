// Reads a group record (groups and shapes nested in it). Whatever is accepted
// must write back to a record that reads as an equal group, and update and
// render into a small target without fault.
#include "GeneratedSeeds.h"
#include "graphics/CuShape.h"
#include "graphics/FtLib.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "scene/KxGroup.h"
#include "scene/KxShape.h"

#include <cstdint>
#include <vector>

namespace {

int Retry(const std::string&) {
    return IDOK;
}

// Switches every reflection off. A reflection whose mirrored rows lie far from
// the view makes the render cover the view united with those rows; with the
// huge objects a file can describe that area is huge, a known cost that is
// not what this target looks for.
void NoReflections(KxObj& o) {
    o.reflect.enable = 0;
    if (o.type == KXT_GROUP)
        for (KxObj* c : static_cast<KxGroup&>(o).objs)
            NoReflections(*c);
}

// A group holding a shape and a nested group with a second shape.
std::vector<uint8_t> NestedShapesSeed() {
    CuShape square;
    square.BuildRoundRect(40, 10);
    KxGroup root;
    auto* inner = new KxGroup;
    for (KxGroup* g : {&root, inner}) {
        auto* s = new KxShape;
        s->SetOutline(square);
        s->mat = MatTranslateXY(g == inner ? 30.0f : 0.0f, 5);
        g->objs.push_back(s);
    }
    root.objs.push_back(inner);
    std::vector<uint8_t> out;
    CArchive ar(out);
    root.Write(ar);
    ar.Close();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    SetErrorDialog(Retry);
    if (FtLib::InitLibrary() != 0) return 1;
    WriteSeedsIfEmpty(argc, argv, {NestedShapesSeed()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KxGroup g;
    try {
        CArchive in(data, size);
        if (g.Read(in) != 1) return 0;
    } catch (const CException&) {
        return 0;
    }

    std::vector<uint8_t> out;
    CArchive ar(out);
    g.Write(ar);
    ar.Close();
    KxGroup again;
    CArchive in(out.data(), out.size());
    if (again.Read(in) != 1 || !again.IsEqual(&g) || in.BytesLeft() != 0) __builtin_trap();

    NoReflections(g);
    const Mat4 view = MatScale(0.5f);
    SImage img;
    img.Create(64, 48, 0xFF204080);
    g.SetSelected(1);
    g.Update(view, view, view);
    g.Render(img, CPoint(8, -4));
    g.ClearCache();
    g.Update(view, view, MatTranslateXY(3, 3));
    g.Render(img, CPoint(-20, 10));
    return 0;
}
