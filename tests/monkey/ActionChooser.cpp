#include "monkey/ActionChooser.h"

#include "monkey/ScreenWindows.h"
#include "controls/MenuButton.h"
#include "controls/SMenu.h"
#include "platform/ui/CComboBox.h"

#include <Qt>

#include <array>

namespace {

int Uniform(std::mt19937_64& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

struct KeyStroke {
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
};

// The keys a user presses: the program's shortcuts (undo and redo most),
// the keys of dialogs, fields and the text caret, letters and digits.
const std::array<KeyStroke, 38> kKeys = {{
    {Qt::Key_Z, Qt::ControlModifier, "\x1a"},   {Qt::Key_Z, Qt::ControlModifier, "\x1a"},
    {Qt::Key_Z, Qt::ControlModifier, "\x1a"},   {Qt::Key_Y, Qt::ControlModifier, "\x19"},
    {Qt::Key_Y, Qt::ControlModifier, "\x19"},   {Qt::Key_Delete, Qt::NoModifier, ""},
    {Qt::Key_Delete, Qt::ControlModifier, ""},  {Qt::Key_D, Qt::ControlModifier, "\x04"},
    {Qt::Key_G, Qt::ControlModifier, "\x07"},   {Qt::Key_U, Qt::ControlModifier, "\x15"},
    {Qt::Key_C, Qt::ControlModifier, "\x03"},   {Qt::Key_F, Qt::ControlModifier, "\x06"},
    {Qt::Key_S, Qt::ControlModifier, "\x13"},   {Qt::Key_S, Qt::AltModifier, "s"},
    {Qt::Key_A, Qt::ControlModifier, "\x01"},   {Qt::Key_Escape, Qt::NoModifier, "\x1b"},
    {Qt::Key_Return, Qt::NoModifier, "\r"},     {Qt::Key_Tab, Qt::NoModifier, "\t"},
    {Qt::Key_Backtab, Qt::ShiftModifier, ""},   {Qt::Key_Up, Qt::NoModifier, ""},
    {Qt::Key_Down, Qt::NoModifier, ""},         {Qt::Key_Left, Qt::NoModifier, ""},
    {Qt::Key_Right, Qt::NoModifier, ""},        {Qt::Key_PageUp, Qt::NoModifier, ""},
    {Qt::Key_PageDown, Qt::NoModifier, ""},     {Qt::Key_Home, Qt::NoModifier, ""},
    {Qt::Key_End, Qt::NoModifier, ""},          {Qt::Key_Backspace, Qt::NoModifier, "\b"},
    {Qt::Key_Space, Qt::NoModifier, " "},       {Qt::Key_F1, Qt::NoModifier, ""},
    {Qt::Key_L, Qt::NoModifier, "L"},           {Qt::Key_O, Qt::NoModifier, "o"},
    {Qt::Key_G, Qt::NoModifier, "g"},           {Qt::Key_W, Qt::NoModifier, "W"},
    {Qt::Key_5, Qt::NoModifier, "5"},           {Qt::Key_0, Qt::NoModifier, "0"},
    {Qt::Key_Minus, Qt::NoModifier, "-"},       {Qt::Key_Period, Qt::NoModifier, "."},
}};

MonkeyAction KeyAction(std::mt19937_64& rng) {
    const KeyStroke& k = kKeys[static_cast<size_t>(Uniform(rng, 0, int(kKeys.size()) - 1))];
    MonkeyAction a;
    a.kind = MonkeyAction::Key;
    a.key = k.key;
    a.mods = static_cast<int>(k.mods);
    a.text = k.text;
    return a;
}

// A window of a top-level window drawn at random: an open menu more often
// than the others (a user opens a menu to use it), the canvas often.
Wnd* AnyWindow(std::mt19937_64& rng, const ScreenNow& screen) {
    const std::vector<Wnd*> tops = ShownTopLevels(screen.modal);
    if (tops.empty()) return nullptr;
    std::vector<int> weights;
    for (Wnd* top : tops) weights.push_back(dynamic_cast<SMenu*>(top) ? 4 : 1);
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    Wnd* top = tops[pick(rng)];
    if (screen.canvas && top == screen.canvas->GetTopLevelParent() && Uniform(rng, 0, 2) == 0) return screen.canvas;
    const std::vector<Wnd*> usable = UsableWindows(*top);
    if (usable.empty()) return nullptr;
    return usable[static_cast<size_t>(Uniform(rng, 0, int(usable.size()) - 1))];
}

// A menu's slider, which a user drags.
bool IsSlider(const Wnd& w) {
    auto* item = dynamic_cast<const MenuButton*>(&w);
    return item && item->kind == MenuButton::kSlider;
}

CComboBox* AnyList(std::mt19937_64& rng, const ScreenNow& screen) {
    std::vector<CComboBox*> lists;
    for (Wnd* top : ShownTopLevels(screen.modal))
        for (Wnd* w : UsableWindows(*top))
            if (auto* c = dynamic_cast<CComboBox*>(w)) lists.push_back(c);
    if (lists.empty()) return nullptr;
    return lists[static_cast<size_t>(Uniform(rng, 0, int(lists.size()) - 1))];
}

} // namespace

MonkeyAction ChooseAction(std::mt19937_64& rng, const ScreenNow& screen) {
    const int roll = Uniform(rng, 0, 99);
    MonkeyAction a;
    a.salt = rng();
    a.fx = Uniform(rng, 0, 999);
    a.fy = Uniform(rng, 0, 999);
    a.dx = Uniform(rng, -160, 160);
    a.dy = Uniform(rng, -60, 60);
    a.steps = Uniform(rng, 1, 4);
    a.object = Uniform(rng, 0, 1 << 20);
    if (roll < 18) {
        MonkeyAction k = KeyAction(rng);
        k.salt = a.salt;
        return k;
    }
    if (roll < 30 && screen.canvas && screen.objects > 0) {
        a.object %= screen.objects;
        a.kind = roll < 25 ? MonkeyAction::ClickObject : MonkeyAction::DragObject;
        return a;
    }
    if (roll < 34) {
        if (CComboBox* list = AnyList(rng, screen)) {
            a.kind = MonkeyAction::ChooseItem;
            a.target = PathOf(*list);
            return a;
        }
    }
    Wnd* w = AnyWindow(rng, screen);
    if (!w) {
        MonkeyAction k = KeyAction(rng);
        k.salt = a.salt;
        return k;
    }
    a.target = PathOf(*w);
    if (auto* item = dynamic_cast<MenuButton*>(w)) a.label = item->text;
    else if (w->GetStyle() & WS_CHILD) a.label = w->GetWindowText().substr(0, 40);
    if (roll < 36 && !(w->GetStyle() & WS_CHILD) && w != AfxGetMainWnd()) a.kind = MonkeyAction::CloseBox;
    else if (roll < 50 || (IsSlider(*w) && roll < 80)) a.kind = MonkeyAction::Drag;
    else if (roll < 56) a.kind = MonkeyAction::RightClick;
    else if (roll < 62) a.kind = MonkeyAction::DoubleClick;
    else if (roll < 68) {
        a.kind = MonkeyAction::Wheel;
        a.dy = a.dy > 0 ? 120 : -120;
        a.mods = Uniform(rng, 0, 1) ? static_cast<int>(Qt::ControlModifier) : 0;
    } else a.kind = MonkeyAction::Click;
    return a;
}
