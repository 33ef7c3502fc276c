#pragma once

// Holds the undo history to what the user saw: the document's saved-project
// bytes are noted after every step, and whenever the program goes back to
// its message queue, at its depth: the number of Undo steps behind it. A
// step that goes back (Undo) or forth (Redo) to a state of the history must
// give back the bytes last seen at the depth it arrives at, and a step that
// changes the document must give up the redo states. What a depth showed
// with a transform pending is not known from its bytes, nor is anything
// above it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class KxScene;
class KxSceneHolder;

// The document as a saved project holds it.
std::vector<uint8_t> ProjectBytes(KxSceneHolder& scene);

class UndoOracle {
  public:
    // Notes the document after a step; answers an empty text, or what went
    // wrong.
    std::string Observe(KxScene& scene);
    // The depth of the history now.
    int depth() const { return depth_; }

  private:
    std::vector<std::optional<std::vector<uint8_t>>> seen_; // by depth
    int depth_ = 0;
    bool changed_ = false; // the document was not a state of the history
    // The oldest snapshot and its bytes: another one means a new history.
    const KxSceneHolder* first_ = nullptr;
    std::vector<uint8_t> firstBytes_;
};
