#include "monkey/UndoOracle.h"

#include "monkey/DocumentDiff.h"

#include "platform/core/CArchive.h"
#include "scene/KxScene.h"

std::vector<uint8_t> ProjectBytes(KxSceneHolder& scene) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    scene.KxSceneHolder::Write(ar);
    ar.Close();
    return out;
}

std::string UndoOracle::Observe(KxScene& scene) {
    const int depth = scene.pundo + 1;
    const size_t snapshots = scene.undoes.size();
    KxSceneHolder* first = scene.undoes.empty() ? nullptr : scene.undoes.front().get();
    std::vector<uint8_t> firstBytes = first ? ProjectBytes(*first) : std::vector<uint8_t>();
    std::vector<uint8_t> bytes = ProjectBytes(scene);
    std::string fault;
    const bool sameHistory = (first == first_ && firstBytes == firstBytes_) || (first_ == nullptr && depth_ == 0);
    if (!sameHistory || depth > depth_ + 1 || depth < depth_ - 1) {
        // A new history (a project opened or made, the history cleared): only
        // the present is known.
        seen_.assign(static_cast<size_t>(depth) + 1, std::nullopt);
    } else {
        // The newest snapshot taken back unused (one fewer, one level down)
        // restores nothing: the present stands at that depth, also when the
        // same step went on to change it.
        const bool tookBack = depth == depth_ - 1 && snapshots + 1 == snapshots_;
        const bool back = depth == depth_ - 1 && !tookBack;
        const bool redo = depth == depth_ + 1 && snapshots == snapshots_ && snapshots_ >= size_t(depth_) + 2;
        // A change that leaves the redo states in place: Redo would lose it.
        const bool keptRedo = depth == depth_ && snapshots == snapshots_ && scene.CanRedo() && !scene.editing;
        if (keptRedo && static_cast<size_t>(depth) < seen_.size() && seen_[size_t(depth)] &&
            *seen_[size_t(depth)] != bytes)
            fault = "a change at undo depth " + std::to_string(depth) +
                    " kept the redo states, as if nothing had changed (before vs after: " +
                    DescribeDifference(*seen_[size_t(depth)], bytes) + ")";
        if ((back || redo) && static_cast<size_t>(depth) < seen_.size() && seen_[size_t(depth)] &&
            *seen_[size_t(depth)] != bytes)
            fault = std::string(back ? "going back" : "Redo") + " to undo depth " + std::to_string(depth) +
                    " gave a document other than the one last seen there (seen there vs given: " +
                    DescribeDifference(*seen_[size_t(depth)], bytes) + ")";
    }
    if (seen_.size() < static_cast<size_t>(depth) + 1) seen_.resize(static_cast<size_t>(depth) + 1);
    // A pending scale, turn or move shows the objects otherwise than their
    // bytes state, and the step that takes it in gives up the states above.
    if (!scene.CanRedo() || scene.editing) seen_.resize(static_cast<size_t>(depth) + 1);
    if (scene.editing) seen_[static_cast<size_t>(depth)].reset();
    else seen_[static_cast<size_t>(depth)] = std::move(bytes);
    depth_ = depth;
    snapshots_ = snapshots;
    first_ = first;
    firstBytes_ = std::move(firstBytes);
    return fault;
}
