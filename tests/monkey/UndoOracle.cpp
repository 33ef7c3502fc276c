#include "monkey/UndoOracle.h"

#include <algorithm>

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
    // The state of the history the document was last made (the newest after
    // a snapshot, the one after pundo after an undo or redo), and whether it
    // changed since: the depth is the number of Undo steps behind it.
    const int newest = static_cast<int>(scene.undoes.size()) - 1;
    const int base = scene.pundo == newest ? scene.pundo : scene.pundo + 1;
    const bool changed = scene.HasUnrecordedChange() != 0;
    const int depth = std::max(base, 0) + (changed ? 1 : 0);
    KxSceneHolder* first = scene.undoes.empty() ? nullptr : scene.undoes.front().get();
    std::vector<uint8_t> firstBytes = first ? ProjectBytes(*first) : std::vector<uint8_t>();
    std::vector<uint8_t> bytes = ProjectBytes(scene);
    std::string fault;
    const bool sameHistory = (first == first_ && firstBytes == firstBytes_) || (first_ == nullptr && depth_ == 0);
    if (!sameHistory || depth > depth_ + 1 || depth < depth_ - 1) {
        // A new history (a project opened or made, the history cleared): only
        // the present is known.
        seen_.assign(static_cast<size_t>(depth) + 1, std::nullopt);
    } else if (!changed) {
        // Arrived at a state of the history one step back, or one step forth
        // from a state of it (Redo): the document last seen there.
        const bool back = depth == depth_ - 1;
        const bool redo = depth == depth_ + 1 && !changed_;
        if ((back || redo) && static_cast<size_t>(depth) < seen_.size() && seen_[size_t(depth)] &&
            *seen_[size_t(depth)] != bytes)
            fault = std::string(back ? "going back" : "Redo") + " to undo depth " + std::to_string(depth) +
                    " gave a document other than the one last seen there (seen there vs given: " +
                    DescribeDifference(*seen_[size_t(depth)], bytes) + ")";
    }
    if (seen_.size() < static_cast<size_t>(depth) + 1) seen_.resize(static_cast<size_t>(depth) + 1);
    // A change gives up the states above; a pending scale, turn or move shows
    // the objects otherwise than their bytes state.
    if (!scene.CanRedo() || scene.editing) seen_.resize(static_cast<size_t>(depth) + 1);
    if (scene.editing) seen_[static_cast<size_t>(depth)].reset();
    else seen_[static_cast<size_t>(depth)] = std::move(bytes);
    depth_ = depth;
    changed_ = changed;
    first_ = first;
    firstBytes_ = std::move(firstBytes);
    return fault;
}
