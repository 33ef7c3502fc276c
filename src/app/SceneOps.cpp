/*
 * Each arrangement operation runs inside Arrange. With no document it does nothing; otherwise it
 * takes an undo snapshot, runs the KxGroup operation and then clears rendered so the scene is
 * drawn again.
 */
#include "app/SceneOps.h"

#include "scene/KxScene.h"
#include "scene/StBase.h"

namespace {

template <typename Op> void Arrange(Op op) {
    KxScene* scene = StBase::gscene;
    if (!scene)
        return;
    scene->PushUndo(); // commits a pending scale or turn first
    op(scene);
    scene->rendered = 0;
}

} // namespace

void DoBringToFront() { Arrange([](KxScene* s) { KxGroup::BringToFront(s); }); }
void DoSendToBack() { Arrange([](KxScene* s) { KxGroup::SendToBack(s); }); }
void DoMoveForward() { Arrange([](KxScene* s) { KxGroup::MoveForward(s); }); }
void DoMoveBackward() { Arrange([](KxScene* s) { KxGroup::MoveBackward(s); }); }
void DoGroup() { Arrange([](KxScene* s) { KxGroup::Group(s, s->zoom); }); }
void DoUngroup() { Arrange([](KxScene* s) { KxGroup::Ungroup(s); }); }
void DoDuplicate() { Arrange([](KxScene* s) { KxGroup::DuplicateSelected(s); }); }

void DoRemove() {
    Arrange([](KxScene* s) {
        KxGroup::RemoveSelected(s);
        // After removal, nothing is left selected and no text is current.
        s->selected = 0;
        s->current = nullptr;
    });
}
