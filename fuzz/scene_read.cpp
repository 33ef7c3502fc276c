// Reads the scene-root record of a project file (the archive inside the
// envelope), current and older versions. Whatever is accepted must update and
// render into a small target, and write to a record that reads back as an
// equal scene.
#include "GeneratedSeeds.h"
#include "graphics/CuShape.h"
#include "graphics/Float3Archive.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "scene/FtLib.h"
#include "scene/KxBitmap.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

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
    if (o.type == KXT_GROUP || o.type == KXT_ROOT)
        for (KxObj* c : static_cast<KxGroup&>(o).objs)
            NoReflections(*c);
}

template <class F> std::vector<uint8_t> Bytes(F&& write) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    write(ar);
    ar.Close();
    return out;
}

// The outline every seed's shapes use.
const CuShape& RoundRect() {
    static CuShape s;
    if (s.IsEmpty()) s.BuildRoundRect(40, 10);
    return s;
}

// A current document: shapes with styles, a text, a bitmap used twice (once
// inside a group).
std::vector<uint8_t> CurrentSeed() {
    SImage pixels;
    pixels.Create(6, 4, 0xFF336699);
    const auto section = Bytes([&](CArchive& ar) {
        ar << int32_t(1) << int32_t(1) << int32_t(1) << std::string("photo");
        pixels.Write(ar);
    });
    CArchive in(section.data(), section.size());
    StBase::bitman.Read(in);

    KxSceneHolder doc;
    doc.fixed = 1;
    doc.width = 120;
    doc.height = 80;
    const CuShape& outline = RoundRect();
    auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1));
    s->SetOutline(outline);
    s->mat = MatScale(30) * MatTranslateXY(-10, 5);
    s->stroke.enable = 1;
    s->outshad.enable = 1;
    s->emboss.enable = 1;
    auto* t = static_cast<KxText*>(KxGroup::CreateObj(&doc, KXT_TEXT, 1));
    t->text = "Logo";
    t->warp0 = 2;
    auto* b = static_cast<KxBitmap*>(KxGroup::CreateObj(&doc, KXT_BITMAP, 1));
    b->bmid = "photo";
    auto* g = static_cast<KxGroup*>(KxGroup::CreateObj(&doc, KXT_GROUP, 1));
    static_cast<KxBitmap*>(KxGroup::CreateObj(g, KXT_BITMAP, 1))->bmid = "photo";
    auto* inner = static_cast<KxShape*>(KxGroup::CreateObj(g, KXT_SHAPE, 1));
    inner->SetOutline(outline);
    inner->blend = 2;
    const auto out = Bytes([&](CArchive& ar) { doc.Write(ar); });
    StBase::bitman.FreeBitmaps({}, {});
    return out;
}

// An older document of version v: a text, a bitmap record (skipped) and a
// shape with an outline, objects of record version w, lines of version u.
std::vector<uint8_t> LegacySeed(uint32_t v, uint32_t w, uint32_t u) {
    GlyphStore packed;
    packed.Pack(RoundRect());
    const auto line = [&](CArchive& ar, bool shape) {
        ar << u << int32_t(shape ? 0x1000 : -1) << std::string(shape ? "star" : "Logo") << 1.0f;
        if (u == 3)
            ar << 48.0f << 30.0f;
        else
            ar << int32_t(48) << int32_t(30);
        ar << int32_t(12) << 0.25f << 0.0f << uint32_t(1) << uint32_t(0) << uint32_t(1);
        WriteFloat3(ar, HlsColor{10, 120, 120});
        ar << uint32_t(1) << uint32_t(1) << int32_t(6) << 0.5f << 0.5f;
        WriteFloat3(ar, HlsColor{0, 0, 100});
        ar << int32_t(45) << int32_t(5) << 0.5f;
        WriteFloat3(ar, HlsColor{0, 0, 100});
        ar << uint32_t(shape) << int32_t(90);
        WriteFloat3(ar, HlsColor{0, 0, 240});
        WriteFloat3(ar, HlsColor{0, 0, 0});
        ar << 1.0f << 0.5f;
        if (u == 0)
            ar << uint32_t(3) << uint8_t('A') << uint8_t('B' + 1) << uint8_t('C' + 2);
        else
            ar << std::string("(win) Arial");
        if (u >= 2) ar << uint32_t(0);
        if (shape) packed.Write(ar);
    };
    return Bytes([&](CArchive& ar) {
        ar << KxSceneHolder::kMagic << v;
        WriteFloat3(ar, HlsColor{0, 0, 240});
        ar << uint32_t(3) << uint32_t(0);
        if (v >= 2) ar << uint32_t(1) << int32_t(200) << int32_t(100);
        if (v >= 4) ar << uint32_t(0) << uint32_t(0) << 0.0f;
        for (int32_t type : {KXT_TEXT, KXT_BITMAP, KXT_SHAPE}) {
            ar << w;
            line(ar, type == KXT_SHAPE);
            ar << std::string();
            if (w == 1)
                ar << 20.0f << 10.0f << 1.0f << 1.0f;
            else
                ar << int32_t(20) << int32_t(10) << int32_t(1) << int32_t(1);
            ar << type;
        }
    });
}

void Render(KxScene& doc, CPoint offset) {
    SImage img;
    img.Create(64, 48, 0xFF204080);
    doc.Update();
    doc.Render(img, offset, 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    SetErrorDialog(Retry);
    if (FtLib::InitLibrary() != 0) return 1;
    // Texts lay out with a real face when one is there.
    FtLib::AddFont(nullptr, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false, -1);
    WriteSeedsIfEmpty(
        argc, argv,
        {CurrentSeed(), LegacySeed(1, 0, 0), LegacySeed(3, 1, 1), LegacySeed(7, 0, 2), LegacySeed(9, 1, 3)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        KxScene doc;
        int read = 0;
        try {
            CArchive in(data, size);
            read = doc.KxSceneHolder::Read(in);
        } catch (const CException&) {
        }
        if (read == 1) {
            NoReflections(doc);
            doc.zoom = 0.5f;
            Render(doc, CPoint(32, 24));

            const auto written = Bytes([&](CArchive& ar) {
                if (doc.KxSceneHolder::Write(ar) != 1) __builtin_trap();
            });
            KxSceneHolder again;
            again.type = KXT_ROOT;
            CArchive in(written.data(), written.size());
            if (again.Read(in) != 1 || in.BytesLeft() != 0 || !again.IsEqual(&doc)) __builtin_trap();

            // Selected, with the caret and a pending move.
            doc.SelectAll(1);
            doc.phase = 7;
            doc.MoveSel(CPoint(5, -3));
            doc.ClearCache();
            Render(doc, CPoint(-10, 30));
        }
    }
    StBase::bitman.FreeBitmaps({}, {});
    return 0;
}
