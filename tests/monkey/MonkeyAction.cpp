#include "monkey/MonkeyAction.h"

#include <QKeySequence>

namespace {

std::string At(const MonkeyAction& a) {
    return a.target + (a.label.empty() ? "" : " \"" + a.label + "\"") + " at (" + std::to_string(a.fx / 10.0).substr(0, 4) + "%, " +
           std::to_string(a.fy / 10.0).substr(0, 4) + "%)";
}

std::string By(const MonkeyAction& a) {
    return " by (" + std::to_string(a.dx) + ", " + std::to_string(a.dy) + ") in " + std::to_string(a.steps) +
           " moves";
}

} // namespace

std::string Describe(const MonkeyAction& a) {
    switch (a.kind) {
    case MonkeyAction::Click: return "click " + At(a);
    case MonkeyAction::RightClick: return "right click " + At(a);
    case MonkeyAction::DoubleClick: return "double click " + At(a);
    case MonkeyAction::Drag: return "drag " + At(a) + By(a);
    case MonkeyAction::Wheel:
        return std::string(a.mods & Qt::ControlModifier ? "Ctrl+" : "") + "wheel " + (a.dy > 0 ? "up" : "down") +
               " over " + At(a);
    case MonkeyAction::ClickObject: return "click the middle of canvas object " + std::to_string(a.object);
    case MonkeyAction::DragObject: return "drag canvas object " + std::to_string(a.object) + By(a);
    case MonkeyAction::ChooseItem: return "choose item " + std::to_string(a.object) + " in the list " + a.target;
    case MonkeyAction::Key:
        return "key " + QKeySequence(a.key | a.mods).toString().toStdString() + " where the keyboard is";
    case MonkeyAction::CloseBox: return "close box of " + a.target;
    }
    return "?";
}
