#include "graphics/DataEnvelope.h"
#include "scene/KxScene.h"

int KxScene::Write(const std::string& path) {
    return WriteDataFile(path, DataFileKind::Project, [this](CArchive& ar) { return KxSceneHolder::Write(ar) != 0; })
               ? 1
               : 0;
}

int KxScene::Read(const std::string& path) {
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
    Clear();
    return ReadDataFile(path, DataFileKind::Project, [this](CArchive& ar) { return KxSceneHolder::Read(ar) != 0; })
               ? 1
               : 0;
}
