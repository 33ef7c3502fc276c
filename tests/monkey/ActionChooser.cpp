#include "monkey/ActionChooser.h"

#include "monkey/ScreenWindows.h"
#include "app/MainWnd.h"
#include "app/tools/BaseToolWnd.h"
#include "app/tools/ObjLibCtrl.h"
#include "app/tools/StyleLibCtrl.h"
#include "controls/BarButton.h"
#include "controls/MenuButton.h"
#include "controls/SMenu.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include <Qt>

#include <array>
#include <cstdlib>
#include <optional>

namespace {

int Uniform(std::mt19937_64& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

struct KeyStroke {
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
};

constexpr KeyStroke kUndo{Qt::Key_Z, Qt::ControlModifier, "\x1a"};
constexpr KeyStroke kRedo{Qt::Key_Y, Qt::ControlModifier, "\x19"};
constexpr KeyStroke kSelectAll{Qt::Key_A, Qt::ControlModifier, "\x01"};
constexpr KeyStroke kGroup{Qt::Key_G, Qt::ControlModifier, "\x07"};

// The keys a user presses: the program's shortcuts (undo and redo most),
// the keys of dialogs, fields and the text caret, letters and digits.
const std::array<KeyStroke, 38> kKeys = {{
    kUndo,                                      kUndo,
    kUndo,                                      kRedo,
    kRedo,                                      {Qt::Key_Delete, Qt::NoModifier, ""},
    {Qt::Key_Delete, Qt::ControlModifier, ""},  {Qt::Key_D, Qt::ControlModifier, "\x04"},
    kGroup,                                     {Qt::Key_U, Qt::ControlModifier, "\x15"},
    {Qt::Key_C, Qt::ControlModifier, "\x03"},   {Qt::Key_F, Qt::ControlModifier, "\x06"},
    {Qt::Key_S, Qt::ControlModifier, "\x13"},   {Qt::Key_S, Qt::AltModifier, "s"},
    kSelectAll,                                 {Qt::Key_Escape, Qt::NoModifier, "\x1b"},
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

constexpr KeyStroke kEscape{Qt::Key_Escape, Qt::NoModifier, "\x1b"};

// What a user types into a text or a field: words, and characters that
// Latin-1 lacks or that a font's code page may lack (an accent typed
// alone, which combines with the character before it; an emoji beyond the
// basic plane).
const std::array<const char*, 12> kTexts = {{
    "Logo", "x", "A b", "2024", "\u00e9", "caf\u00e9", "\u03a9", "\u20ac", "\U0001F600", "e\u0301",
    "\u00df\u00fc", "\u041b\u043e\u0433\u043e",
}};

MonkeyAction TypeAction(std::mt19937_64& rng) {
    MonkeyAction a;
    a.kind = MonkeyAction::Type;
    a.text = kTexts[static_cast<size_t>(Uniform(rng, 0, int(kTexts.size()) - 1))];
    return a;
}

MonkeyAction KeyAction(const KeyStroke& k) {
    MonkeyAction a;
    a.kind = MonkeyAction::Key;
    a.key = k.key;
    a.mods = static_cast<int>(k.mods);
    a.text = k.text;
    return a;
}

MonkeyAction KeyAction(std::mt19937_64& rng) {
    return KeyAction(kKeys[static_cast<size_t>(Uniform(rng, 0, int(kKeys.size()) - 1))]);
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

// What a user reads on the window: a menu item's text, a slider's caption
// (the item above it), a child window's text.
std::string LabelOf(const Wnd& w) {
    if (auto* item = dynamic_cast<const MenuButton*>(&w)) {
        auto* menu = dynamic_cast<const SMenu*>(w.GetParent());
        if (item->kind != MenuButton::kSlider || !menu) return item->text;
        for (size_t i = 1; i < menu->items.size(); ++i)
            if (menu->items[i].get() == item) return menu->items[i - 1]->text;
        return {};
    }
    return w.GetStyle() & WS_CHILD ? w.GetWindowText().substr(0, 40) : std::string();
}

// The step a on window w.
MonkeyAction On(const Wnd& w, MonkeyAction::Kind kind, MonkeyAction a) {
    a.kind = kind;
    a.target = PathOf(w);
    a.label = LabelOf(w);
    return a;
}

// The step a as a click on canvas object n.
MonkeyAction OnObject(int n, MonkeyAction a) {
    a.kind = MonkeyAction::ClickObject;
    a.object = n;
    return a;
}

// The shown and enabled windows of every top-level window that match.
template <class Match> std::vector<Wnd*> UsableWhere(const ScreenNow& screen, Match match) {
    std::vector<Wnd*> out;
    for (Wnd* top : ShownTopLevels(screen.modal))
        for (Wnd* w : UsableWindows(*top))
            if (match(*w)) out.push_back(w);
    return out;
}

Wnd* AnyOf(std::mt19937_64& rng, const std::vector<Wnd*>& windows) {
    return windows.empty() ? nullptr : windows[static_cast<size_t>(Uniform(rng, 0, int(windows.size()) - 1))];
}

// The buttons of the tool windows that open their menus (Scale, Rotate ...).
std::vector<Wnd*> ToolMenuButtons(const ScreenNow& screen) {
    return UsableWhere(screen, [](Wnd& w) {
        return dynamic_cast<const BarButton*>(&w) && w.GetTopLevelParent() != AfxGetMainWnd();
    });
}

// One of them, Scale and Rotate most often: their transforms, taken in and
// done again, reach the extremes.
Wnd* AnyToolMenuButton(std::mt19937_64& rng, const ScreenNow& screen) {
    const std::vector<Wnd*> buttons = ToolMenuButtons(screen);
    if (buttons.empty()) return nullptr;
    std::vector<int> weights;
    for (Wnd* b : buttons) {
        const std::string text = b->GetWindowText();
        weights.push_back(text == "Scale" || text == "Rotate" ? 3 : 1);
    }
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    return buttons[pick(rng)];
}

// A step within the open menu: its sliders dragged more often than its
// items are clicked, half of the drags past one end of the slider.
std::optional<MonkeyAction> InMenu(std::mt19937_64& rng, SMenu& menu, const MonkeyAction& a) {
    std::vector<Wnd*> items;
    std::vector<int> weights;
    for (Wnd* w : UsableWindows(menu))
        if (w != &menu) {
            items.push_back(w);
            weights.push_back(IsSlider(*w) ? 4 : 1);
        }
    if (items.empty()) return std::nullopt;
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    Wnd* item = items[pick(rng)];
    if (!IsSlider(*item)) return On(*item, MonkeyAction::Click, a);
    MonkeyAction drag = On(*item, MonkeyAction::Drag, a);
    if (Uniform(rng, 0, 1)) {
        drag.dx = Uniform(rng, 0, 1) ? 4000 : -4000;
        drag.dy = 0;
    }
    return drag;
}

// The open menu's own Close item.
Wnd* CloseItem(const ScreenNow& screen) {
    for (Wnd* w : UsableWhere(screen, [](const Wnd& w) { return dynamic_cast<const SMenu*>(w.GetParent()) != nullptr; }))
        if (auto* item = dynamic_cast<MenuButton*>(w); item && item->kind == MenuButton::kText && item->text == "Close")
            return w;
    return nullptr;
}

// A step that leaves the open menu: a click on the canvas (most often a
// quick one, as a user's click comes), or on one of its objects, Undo or
// Redo or another key, a click on a library or on a tool window's menu
// button (its own, or another), its Close item, Escape.
std::optional<MonkeyAction> OutOfMenu(std::mt19937_64& rng, const ScreenNow& screen, const MonkeyAction& a) {
    static constexpr std::array<int, 9> kWeights = {4, 1, 1, 2, 1, 1, 1, 2, 1};
    std::discrete_distribution<int> pick(kWeights.begin(), kWeights.end());
    const int kind = pick(rng);
    switch (kind) {
    case 0:
    case 1:
        if (screen.canvas) {
            // Half of them near an edge, where the pasteboard has no objects.
            MonkeyAction c = On(*screen.canvas, kind == 0 ? MonkeyAction::QuickClick : MonkeyAction::Click, a);
            if (Uniform(rng, 0, 1)) {
                const bool low = Uniform(rng, 0, 1);
                int& across = Uniform(rng, 0, 1) ? c.fx : c.fy;
                across = low ? c.fx % 40 : 999 - c.fx % 40; // within 4 % of the edge
            }
            return c;
        }
        break;
    case 2:
        if (screen.canvas && screen.objects > 0) return OnObject(a.object % screen.objects, a);
        break;
    case 3: return KeyAction(Uniform(rng, 0, 2) ? kUndo : kRedo);
    case 4: return KeyAction(rng);
    case 5:
        if (Wnd* lib = AnyOf(rng, UsableWhere(screen, [](const Wnd& w) {
                return dynamic_cast<const ObjLibCtrl*>(&w) || dynamic_cast<const StyleLibCtrl*>(&w);
            })))
            return On(*lib, MonkeyAction::Click, a);
        break;
    case 6:
        if (Wnd* button = AnyToolMenuButton(rng, screen)) return On(*button, MonkeyAction::Click, a);
        break;
    case 7:
        if (Wnd* close = CloseItem(screen)) return On(*close, MonkeyAction::Click, a);
        break;
    default: return KeyAction(kEscape);
    }
    return std::nullopt;
}

// A modeless dialog shown (the layer-style dialog): none when none is.
CDialog* ModelessDialog(const ScreenNow& screen) {
    for (Wnd* top : ShownTopLevels(nullptr))
        if (auto* d = dynamic_cast<CDialog*>(top); d && d != screen.modal && !d->IsModal()) return d;
    return nullptr;
}

// A step that leaves the modeless dialog: one of its push buttons (Close,
// Cancel), Escape where the keyboard is, its close box, a click on the
// canvas, on a canvas object or on a tool window's menu button.
std::optional<MonkeyAction> OutOfDialog(std::mt19937_64& rng, const ScreenNow& screen, CDialog& d,
                                        const MonkeyAction& a) {
    switch (Uniform(rng, 0, 5)) {
    case 0: {
        std::vector<Wnd*> buttons;
        for (Wnd* w : UsableWindows(d))
            if (dynamic_cast<CButton*>(w) && (w->GetStyle() & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) buttons.push_back(w);
        if (Wnd* b = AnyOf(rng, buttons)) return On(*b, MonkeyAction::Click, a);
        break;
    }
    case 1: return KeyAction(kEscape);
    case 2: return On(d, MonkeyAction::CloseBox, a);
    case 3:
        if (screen.canvas) return On(*screen.canvas, MonkeyAction::Click, a);
        break;
    case 4:
        if (screen.canvas && screen.objects > 0) return OnObject(a.object % screen.objects, a);
        break;
    default:
        if (Wnd* button = AnyToolMenuButton(rng, screen)) return On(*button, MonkeyAction::Click, a);
        break;
    }
    return std::nullopt;
}

// A step toward a tool window's menu on a selection and out of it again;
// none on a dialog or, now and then, to leave the user free.
std::optional<MonkeyAction> GuidedStep(std::mt19937_64& rng, const ScreenNow& screen, const MonkeyAction& a) {
    if (screen.modal) return std::nullopt;
    const int roll = Uniform(rng, 0, 99);
    // Text typed into a canvas text after an Undo: a change that must give
    // up the redo states.
    if (screen.canRedo && screen.typing && roll < 40) return TypeAction(rng);
    if (screen.canRedo && !screen.typing && !screen.texts.empty() && screen.canvas && roll < 25)
        return OnObject(screen.texts[static_cast<size_t>(a.object) % screen.texts.size()], a);
    if (CDialog* d = ModelessDialog(screen); d && roll >= 40 && roll < 60) return OutOfDialog(rng, screen, *d, a);
    const std::vector<Wnd*> menus = UsableWhere(screen, [](const Wnd& w) { return dynamic_cast<const SMenu*>(&w); });
    if (!menus.empty()) {
        // Mostly out of it once its sliders changed something, else in it.
        const int in = screen.pending ? 20 : 50, out = screen.pending ? 65 : 20;
        if (roll < in) return InMenu(rng, *static_cast<SMenu*>(AnyOf(rng, menus)), a);
        if (roll < in + out) return OutOfMenu(rng, screen, a);
        return std::nullopt;
    }
    if (screen.selected > 0 && roll < 35)
        if (Wnd* button = AnyToolMenuButton(rng, screen)) return On(*button, MonkeyAction::Click, a);
    if (screen.selected == 0 && screen.objects > 0 && screen.canvas && roll < 15) {
        // A selection: one object, all of them (Ctrl+A), or those a band from the corner meets.
        if (roll < 8) return OnObject(a.object % screen.objects, a);
        if (roll < 11) return KeyAction(kSelectAll);
        MonkeyAction band = On(*screen.canvas, MonkeyAction::Drag, a);
        band.fx = band.fy = 0;
        band.dx = std::abs(a.dx) * 4;
        band.dy = std::abs(a.dy) * 6;
        return band;
    }
    if (screen.selected > 1 && roll > 95) return KeyAction(kGroup);
    return std::nullopt;
}

} // namespace

MonkeyAction ChooseAction(std::mt19937_64& rng, const ScreenNow& screen) {
    MonkeyAction a;
    a.salt = rng();
    a.fx = Uniform(rng, 0, 999);
    a.fy = Uniform(rng, 0, 999);
    a.dx = Uniform(rng, -160, 160);
    a.dy = Uniform(rng, -60, 60);
    a.steps = Uniform(rng, 1, 4);
    a.object = Uniform(rng, 0, 1 << 20);
    if (std::optional<MonkeyAction> guided = GuidedStep(rng, screen, a)) {
        guided->salt = a.salt;
        return *guided;
    }
    const int roll = Uniform(rng, 0, 99);
    if (roll < 22) {
        MonkeyAction k = roll < 18 ? KeyAction(rng) : TypeAction(rng);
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
    a.label = LabelOf(*w);
    if (roll < 36 && !(w->GetStyle() & WS_CHILD) && w != AfxGetMainWnd()) a.kind = MonkeyAction::CloseBox;
    else if (roll < 50 || (IsSlider(*w) && roll < 80)) a.kind = MonkeyAction::Drag;
    else if (roll < 56) a.kind = MonkeyAction::RightClick;
    else if (roll < 62) a.kind = MonkeyAction::DoubleClick;
    else if (roll < 68) {
        a.kind = MonkeyAction::Wheel;
        a.dy = a.dy > 0 ? 120 : -120;
        a.mods = Uniform(rng, 0, 1) ? static_cast<int>(Qt::ControlModifier) : 0;
    } else a.kind = roll < 76 ? MonkeyAction::QuickClick : MonkeyAction::Click;
    return a;
}
