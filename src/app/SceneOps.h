#pragma once

// Arrangement operations on the document, StBase::gscene, shared by the main
// window's shortcuts, the canvas's context menu and the edit tool window.
// Each takes an undo snapshot first and clears the scene's rendered flag
// last; none repaints.
void DoBringToFront();
void DoSendToBack();
void DoMoveForward();
void DoMoveBackward();
void DoGroup();
void DoUngroup();
void DoDuplicate();
// Also clears the scene's selected flag and its current text.
void DoRemove();
