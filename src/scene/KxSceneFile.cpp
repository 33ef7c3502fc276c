/*
 * Handles the document's project files. Write refuses a document with out-of-range matrices, then
 * writes the holder's record. Read resets the view, empties the document and reads into it in
 * place. Open reads into a temporary scene and only when that succeeds replaces this document with
 * it, clearing the history and freeing bitmaps no longer used.
 */
#include "graphics/DataEnvelope.h"
#include "platform/core/FileMessage.h"
#include "platform/core/MessageBox.h"
#include "scene/KxScene.h"

int KxScene::Write(const std::string& path) {
    // What the reader would refuse is not written: the old file stays.
    if (!MatsFiniteAfter(this, MatIdentity())) {
        AfxMessageBox(FileFailureText("File could not be saved: ", path, kBeyondRange));
        return 0;
    }
    return WriteDataFile(path, DataFileKind::Project, [this](CArchive& ar) { return KxSceneHolder::Write(ar) != 0; })
               ? 1
               : 0;
}

void KxScene::ResetView() {
    zoom = 1;
    zpos = CPoint();
    phase = 0;
    clickofs = 0;
    editing = 0;
    rendered = 0;
    ms = mo = MatIdentity();
    bounds = CRect();
    type = KXT_ROOT;
    selected = 0;
    mat = MatIdentity();
}

int KxScene::Read(const std::string& path) {
    ResetView();
    Clear();
    return ReadDataFile(path, DataFileKind::Project, [this](CArchive& ar) { return KxSceneHolder::Read(ar) != 0; })
               ? 1
               : 0;
}

int KxScene::Open(const std::string& path) {
    // The temporary scene is cleared by its destructor after its contents are copied over.
    KxScene opened;
    if (!opened.Read(path)) return 0;
    ResetView();
    // current points into the objects about to be deleted and is not owned, so it goes first.
    current = nullptr;
    KxGroup::Clear();
    ClearUndo();
    // CopyFrom empties this scene and copies the opened tree and canvas settings.
    CopyFrom(opened);
    // Only now are the old document's bitmaps unused.
    FreeBitmaps();
    return 1;
}
