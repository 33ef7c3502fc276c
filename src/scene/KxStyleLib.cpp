/*
 * Keeps the style library on disk and builds its samples. The load, save and change entry points
 * wrap the data-file helpers around ReadLib and WriteLib, which put a bitmap section and the
 * entries into one archive. Entries are shapes in the inherited objs list, newest first. AddStyle
 * copies the document's single selected text or shape into a new entry and RemoveStyle deletes
 * one; the ToFile forms run these edits through ChangeLib so they apply to the file's current
 * contents. MakeVariant and DrawItem build and render colour samples of an entry.
 */
#include "scene/KxStyleLib.h"

#include "graphics/CuShape.h"
#include "graphics/DataEnvelope.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "platform/core/DataFolders.h"
#include "platform/core/MessageBox.h"
#include "scene/KxScene.h"
#include "scene/KxShape.h"
#include "scene/StBase.h"

#include <algorithm>
#include <vector>

int KxStyleLib::LoadLib() {
    // The helper's bool becomes 1 or 0; TryLoadLib is passed in so the helper can read the user's
    // copy and then the shipped one.
    return ReadDataFileOrShipped(
               StBase::exe_path, kFileName,
               [this](const std::string& path, std::string& failure) { return TryLoadLib(path, failure); })
               ? 1
               : 0;
}

int KxStyleLib::LoadLib(const std::string& path) {
    return ReadDataFile(path, DataFileKind::StyleLib, [this](CArchive& ar) { return ReadLib(ar) != 0; }) ? 1
                                                                                                         : 0;
}

bool KxStyleLib::TryLoadLib(const std::string& path, std::string& failure) {
    return TryReadDataFile(
        path, DataFileKind::StyleLib, [this](CArchive& ar) { return ReadLib(ar) != 0; }, failure);
}

int KxStyleLib::SaveLib(const std::string& path) {
    std::string failure;
    if (TrySaveLib(path, failure)) return 1;
    AfxMessageBox(failure);
    return 0;
}

bool KxStyleLib::TrySaveLib(const std::string& path, std::string& failure) {
    return TryWriteDataFile(
        path, DataFileKind::StyleLib, [this](CArchive& ar) { return WriteLib(ar) != 0; },
        "File could not be saved: ", failure);
}

int KxStyleLib::ChangeLib(const std::function<void()>& change) {
    // The callbacks let ChangeDataFile re-read the file into this library, empty the entries
    // through Clear, apply change and write the result, so change works on the entries as just
    // read rather than on those held before.
    DataFileChange c;
    c.read = [this](const std::string& path, std::string& failure) { return TryLoadLib(path, failure); };
    c.clear = [this] { Clear(); };
    c.change = change;
    c.write = [this](const std::string& path, std::string& failure) { return TrySaveLib(path, failure); };
    return ChangeDataFile(StBase::exe_path, kFileName, c, "File could not be saved: ") ? 1 : 0;
}

int KxStyleLib::AddStyleToFile(const std::string& name) {
    return ChangeLib([&] { AddStyle(name); });
}

namespace {

// Serializes one object to bytes; two entries with equal bytes count as the same style.
std::vector<uint8_t> RecordOf(KxObj* o) {
    std::vector<uint8_t> bytes;
    CArchive ar(bytes);
    o->Write(ar);
    ar.Close();
    return bytes;
}

} // namespace

int KxStyleLib::RemoveStyleFromFile(int index) {
    // An index outside the entries still re-reads and rewrites the file, with no change made.
    if (index < 0 || index >= static_cast<int>(objs.size())) return ChangeLib([] {});
    // The record is taken before ChangeLib replaces the entries, because index refers to the list
    // as it was; in the re-read list the first entry with identical bytes is removed, and none is
    // removed if no entry matches.
    const std::vector<uint8_t> gone = RecordOf(objs[static_cast<size_t>(index)]);
    return ChangeLib([&] {
        const auto it = std::find_if(objs.begin(), objs.end(), [&](KxObj* o) { return RecordOf(o) == gone; });
        if (it != objs.end()) RemoveStyle(static_cast<int>(it - objs.begin()));
    });
}

int KxStyleLib::ReadLib(CArchive& ar) {
    uint32_t magic = 0, version = 0;
    ar >> magic >> version;
    // Older versions are accepted; a wrong magic or a newer version is refused.
    if (magic != kMagic || version > kVersion) return 0;
    if (!StBase::bitman.Read(ar)) return 0;
    // Reading into a local group means a failure part way leaves the current entries untouched.
    KxGroup entries;
    if (!entries.Read(ar)) return 0;
    if (std::any_of(entries.objs.begin(), entries.objs.end(),
                    [](const KxObj* o) { return o->type != KXT_SHAPE; }))
        return 0;
    // Clear drops the old entries, then the swap moves the read ones into objs without copying;
    // the local group is left with objs's former list.
    Clear();
    objs.swap(entries.objs);
    return 1;
}

int KxStyleLib::WriteLib(CArchive& ar) {
    ar << kMagic << kVersion;
    StrArray keys;
    // Only bitmaps the entries refer to are collected, so the bitmap section holds nothing else.
    CollectBitmaps(this, keys);
    if (!StBase::bitman.Write(ar, keys)) return 0;
    return KxGroup::Write(ar);
}

void KxStyleLib::GetNames(StrArray& names) const {
    for (const KxObj* o : objs)
        names.Add(o->name);
}

bool KxStyleLib::CanAddStyle() {
    if (CountSelected() != 1) return false;
    const auto& doc = StBase::gscene->objs;
    const KxObj* sel = *std::find_if(doc.begin(), doc.end(), [](const KxObj* o) { return o->selected != 0; });
    return sel->type == KXT_TEXT || sel->type == KXT_SHAPE;
}

int KxStyleLib::AddStyle(const std::string& name) {
    if (!CanAddStyle()) return 1;
    auto* s = new KxShape;
    CopySelShape(s);
    s->name = name;
    // Inserting at the front makes the new style entry 0; the library owns the shape and
    // RemoveStyle deletes it.
    objs.insert(objs.begin(), s);
    return 1;
}

int KxStyleLib::RemoveStyle(int index) {
    if (index < 0 || index >= static_cast<int>(objs.size())) return 1;
    delete objs[static_cast<size_t>(index)];
    objs.erase(objs.begin() + index);
    return 1;
}

KxShape* KxStyleLib::MakeVariant(int ns, int column, int row, int columns, int rows) {
    if (ns < 0 || ns >= static_cast<int>(objs.size())) return nullptr;
    if (!VERIFY_CALL_T("(ns<(int)objs.size())&&(objs[ns]->type==1)",
                       objs[static_cast<size_t>(ns)]->type == KXT_SHAPE))
        return nullptr;
    auto* s = new KxShape;
    // The copy keeps the entry's styles; its outline and matrix are then replaced, so every
    // variant has the same shape and placement whatever the entry's were.
    objs[static_cast<size_t>(ns)]->CopyTo(s);
    CuShape square;
    square.BuildRoundRect(1000, 600);
    s->SetOutline(square);
    s->mat = MatIdentity();

    ColorList colors;
    s->CollectColors(colors, 0);
    // One row or one column has nothing to spread over: no shift.
    const float dh = rows > 1 ? static_cast<float>(row) * 239 / static_cast<float>(rows - 1) : 0.0f;
    // c0 is the centre column (the left of two centres) and h0 half the width: 5 columns give
    // lightness shifts -50, -25, 0, 25, 50; 4 columns give -25, 0, 25, 50.
    const int c0 = (columns - 1) / 2, h0 = columns / 2;
    const float dl = h0 != 0 ? static_cast<float>(column - c0) * 50 / static_cast<float>(h0) : 0.0f;
    const bool gray = rows > 1 && row == rows - 1;
    for (HlsColor* c : colors) {
        c->h += dh;
        // One subtraction brings the hue back below 239 as long as it started in range, since dh
        // is at most 239.
        if (c->h > 239) c->h -= 239;
        c->l = std::clamp(c->l + dl, 0.0f, 240.0f);
        if (gray) c->s = 0;
    }
    return s;
}

int KxStyleLib::DrawItem(SImage& img, CPoint pos, KxObj* o) {
    // The object as a new shape of the canvas would be (100 pixels) seen at
    // the zoom that makes it 30 pixels: its pixel-sized effects shrink with it.
    const Mat4 m0 = MatIdentity();
    // The caller's object is changed in place, so pass a copy made for drawing, such as a
    // MakeVariant result; drawing the same object twice scales it twice.
    o->mat = o->mat * MatScale(kItemObjectSize);
    const Mat4 mo = MatScale(kItemSize / kItemObjectSize);
    // Selecting it makes objects that transform selected items by mo, as KxText does, use the
    // sample's view scale.
    o->SetSelected(1);
    VERIFY_STATUS_T("o->Update(m0,m0,mo)", o->Update(m0, m0, mo));
    VERIFY_STATUS_T("o->Render(si,pos)", o->Render(img, pos));
    return 1;
}
