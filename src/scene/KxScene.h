#pragma once

#include "scene/KxSceneHolder.h"
#include "scene/KxText.h"

#include <memory>
#include <string>
#include <vector>

// The document: the root of the scene the user edits, with the view state
// (zoom, view offset, interactive transform of the selection) and the blink
// phase of the selection frames.
class KxScene : public KxSceneHolder {
  public:
    int32_t clickofs = 0; // click-cycling offset of SelectAt
    uint32_t editing = 0; // an interactive transform is pending in mo
    int32_t phase = 0;    // blink phase 0..9; negative hides the frames
    uint32_t rendered = 0; // cleared by every change that needs a new render
    float zoom = 1;
    CPoint zpos;           // view coordinates + zpos = target pixels
    Mat4 ms = MatIdentity();
    Mat4 mo = MatIdentity(); // interactive transform of the selection, in view pixels
    KxText* current = nullptr; // the text that holds the caret, not owned
    std::vector<std::unique_ptr<KxSceneHolder>> undoes; // undo snapshots, oldest first
    int32_t pundo = -1;  // index of the current snapshot; -1: nothing to undo
    KxSceneHolder saved; // the document at the last open or save
    uint32_t revision = 0; // raised by every snapshot, undo, redo and clearing of the history

    // Bitmaps kept alive only by the undo history above this clear it.
    static constexpr int64_t kMaxUndoBitmapBytes = 104857600;

    KxScene();
    ~KxScene() override;

    void CopyStyles(KxObj* src) override;
    void SetLibShape(int category, int index) override;

    void SetProp(std::string_view key, PropValue value) override;
    void ClearCache() override;
    void ClearCacheIfSel() override;
    int IsCached() override;

    // Builds the view matrices and updates every object.
    int Update();
    // The objects, then the frames of the selected top-level objects unless a
    // transform is pending or phase is negative. focus: the canvas has the
    // keyboard focus (for the caret).
    int Render(SImage& img, CPoint offset, int focus);
    // The area to export at scale; every cache is invalid afterwards.
    CRect GetExportRect(float scale);
    // The objects alone at scale into img, which is transparent black; offset
    // is the negated top-left of GetExportRect(scale). 0, or 1 when an object
    // could not be rendered (img then lacks it).
    int ExportRender(SImage& img, CPoint offset, float scale);
    // Opens an export whose ExportRender calls keep the objects' caches over
    // picture (GetExportRect(scale)): the objects are laid out here once, and
    // each is rendered once, in the first band it shows in. Refused (false,
    // nothing changed) when the root has layers or a composition of its own.
    bool BeginKeep(const CRect& picture, float scale);
    // Bytes the kept caches of the top-level objects that show in band take,
    // each object's whole extent in the picture counted.
    int64_t KeptBytes(const CRect& band) const;
    // Ends what BeginKeep opened; every cache is invalid afterwards.
    void EndKeep();

    void SelectIf(const KxObj* obj) override;

    // --- Project files (KxSceneFile.cpp). Both show "File could not be
    // opened: " or "File could not be saved: " and the path on failure and
    // return 0. Read resets the view and empties the document first; a save
    // that fails leaves the old file as it was.
    using KxSceneHolder::Read;
    using KxSceneHolder::Write;
    int Read(const std::string& path);
    int Write(const std::string& path);
    // Read through a scene of its own: the document takes the file's
    // contents only when the whole file was read, else stays as it was.
    int Open(const std::string& path);

    // --- Undo by whole-scene snapshots and the modified state (KxSceneUndo.cpp).

    // The history holds what a save writes: documents equal in that are one
    // state, whatever is selected.

    // A snapshot of the document unless it equals the state it was last made
    // (HasUnrecordedChange is false), after committing a pending transform
    // (CommitSel); 1 when stored. A stored one gives up the redo states.
    int PushUndo();
    // Takes back the snapshot of a PushUndo whose step then failed.
    void PopUndo();
    // Takes back the snapshot a PushUndo stored at revision rev when nothing
    // came of it: the history untouched since and the document unchanged.
    void PopUnusedUndo(uint32_t rev);
    // Both commit a pending transform first: it is undone as a step of its
    // own. Undo first records a change not yet in the history; Redo does
    // nothing after such a change, which gave up the redo states.
    int Undo();
    int Redo();
    int CanUndo() const;
    int CanRedo() const;
    // The document differs from the state of the history it was last made
    // (by a snapshot, an undo or a redo): a change not yet recorded.
    int HasUnrecordedChange() const;
    // The document becomes again the state of the history it was last made:
    // a change not yet recorded and a pending transform go, the history and
    // revision untouched.
    void DropUnrecordedChange();
    void ClearUndo();
    // Every object and snapshot deleted, unused bitmaps dropped.
    void Clear();
    // Drops the bitmaps that no document, snapshot or style uses; clears the
    // history when the bitmaps only it keeps exceed kMaxUndoBitmapBytes.
    int FreeBitmaps();
    int IsModified() const;
    void MarkSaved();

    // --- Selection, picking and interactive transforms (KxSceneSelect.cpp).
    // Points and rectangles are in target pixels (view + zpos); only
    // top-level objects are picked. With nothing selected a transform does
    // nothing. A pending transform belongs to the objects it was made on:
    // every change of the selection commits it first.

    // mo = T(d): the whole offset since the drag began.
    void MoveSel(CPoint d);
    // mo = scaling about c.
    void ScaleSel(CPoint c, float sx, float sy);
    // mo = rotation, flips about the axes through c and shear, about c.
    void TransformSel(CPoint c, float flipx, float flipy, float rotation, float skewx, float skewy);
    int IsOverSelection(CPoint pt) const;
    void ObjectsAt(CPoint pt, std::vector<KxObj*>& list) const;
    // Repeated plain clicks on one spot cycle from the top object down.
    uint32_t SelectAt(CPoint pt, int add);
    uint32_t SelectInRect(CRect rect);
    void SelectAll(uint32_t flag);
    KxText* GetCurrent();
    // dir 0 upwards, else downwards; wraps around.
    KxText* StepCurrent(int dir);
    // 1 the style page applies and its style is on (or has nothing to switch),
    // 0 it applies and is off, -1 it does not apply.
    int GetEnabledStyles(int page);
    // Bakes a pending interactive transform into the selected objects, with
    // one undo snapshot; nothing while none is pending.
    void CommitSel();

  private:
    // Some object is selected: the root's flag can outlive the objects it
    // tells of (removed, or none there to select).
    int HasSelection();
    // PushUndo's snapshot, without the commit.
    int Snapshot();
    // The index of the snapshot the document was last made: the newest after
    // a snapshot, pundo + 1 after an undo or redo; -1 without a history.
    int32_t Base() const;
    // The view state of a document just read.
    void ResetView();
    using KxGroup::Render;
    using KxGroup::Update;
};
