/*
 * Lists the program's visible top-level windows in a stable order, and under each the windows that
 * are shown and enabled. Each window gets a text path made of its top-level window's class and
 * caption, then each child's class, control id and rank among like siblings. FindByPath turns such
 * a path back into a live window by walking the same lists and comparing each window's PathOf.
 * ClassOf demangles the dynamic type name for use in these names.
 */
#include "monkey/ScreenWindows.h"

#include <QApplication>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <typeinfo>

namespace {

// True when owner is w itself or is reached by following GetOwner; the walk stops after 32 links,
// so a longer chain or an owner cycle counts as not owned.
bool OwnedBy(const Wnd* w, const Wnd* owner) {
    for (int depth = 0; w && depth < 32; w = w->GetOwner(), ++depth)
        if (w == owner) return true;
    return false;
}

// The top-level window's own name: class and caption.
std::string TopName(const Wnd& w) { return ClassOf(w) + " \"" + w.GetWindowText() + "\""; }

// The child's name among its parent's children: class, id and how many
// like it come before it.
std::string ChildName(const Wnd& w) {
    // Counts earlier siblings with the same control id and class, so the first such window gets no
    // suffix and the third gets ".2".
    int before = 0;
    if (const Wnd* parent = w.GetParent())
        for (const Wnd* sibling : parent->children()) {
            if (sibling == &w) break;
            before += sibling->GetDlgCtrlID() == w.GetDlgCtrlID() && ClassOf(*sibling) == ClassOf(w);
        }
    return ClassOf(w) + "#" + std::to_string(w.GetDlgCtrlID()) + (before ? "." + std::to_string(before) : "");
}

} // namespace

std::string ClassOf(const Wnd& w) {
    const char* mangled = typeid(w).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, so std::free releases it; on a nonzero status or
    // a null result, the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

std::vector<Wnd*> ShownTopLevels(const Wnd* modal) {
    // Sorted by name, then top, then left, so the order depends on what is on screen; the pointer
    // only decides between windows equal in all three.
    std::vector<std::tuple<std::string, int, int, Wnd*>> found;
    for (QWidget* q : QApplication::topLevelWidgets()) {
        Wnd* w = Wnd::FromWidget(q);
        // Skips widgets with no Wnd, dead or hidden windows, and any window styled WS_CHILD.
        if (!w || !w->IsWindowAlive() || !w->IsWindowVisible() || w->GetStyle() & WS_CHILD) continue;
        if (modal && !OwnedBy(w, modal)) continue;
        CRect r;
        w->GetWindowRect(&r);
        found.emplace_back(TopName(*w), r.top, r.left, w);
    }
    std::sort(found.begin(), found.end());
    std::vector<Wnd*> out;
    for (const auto& f : found) out.push_back(std::get<3>(f));
    return out;
}

std::vector<Wnd*> UsableWindows(Wnd& w) {
    std::vector<Wnd*> out;
    // A hidden or disabled window drops its whole subtree; only WS_CHILD children are descended
    // into, in preorder.
    if (!w.IsWindowVisible() || !w.IsWindowEnabled()) return out;
    out.push_back(&w);
    for (Wnd* child : w.children())
        if (child->GetStyle() & WS_CHILD) {
            const std::vector<Wnd*> under = UsableWindows(*child);
            out.insert(out.end(), under.begin(), under.end());
        }
    return out;
}

std::string PathOf(const Wnd& w) {
    std::vector<std::string> names;
    const Wnd* at = &w;
    // Climbs while the window is a WS_CHILD with a parent; the first window that fails this names
    // the top of the path.
    for (; at && at->GetStyle() & WS_CHILD && at->GetParent(); at = at->GetParent()) names.push_back(ChildName(*at));
    std::string path = at ? TopName(*at) : "?";
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += " / " + *it;
    return path;
}

Wnd* FindByPath(const std::string& path, const Wnd* modal) {
    // The prefix test skips top-level windows whose name cannot begin the path; the first usable
    // window whose full path matches wins.
    for (Wnd* top : ShownTopLevels(modal))
        if (path.rfind(TopName(*top), 0) == 0)
            for (Wnd* w : UsableWindows(*top))
                if (PathOf(*w) == path) return w;
    return nullptr;
}
