/*
 * Builds the text page, whose font list offers the loaded fonts by name, and follows two rows. A
 * new font retunes the text line to that font's code page. The warp list enables the warp size and
 * origin rows, and a user's pick also resets them.
 */
#include "app/forms/FcControls.h"
#include "app/forms/FoPages.h"
#include "graphics/KeyHelpers.h"
#include "scene/FtLib.h"

#include <algorithm>

namespace {

const char* const kWarps[] = {"None",  "Circle Inside", "Circle Outside", "Arc Lower",
                              "Arc Upper", "Bulge", "Arch", nullptr};

} // namespace

void FoText::BuildPage() {
    const int n = std::min(FtLib::GetNumFonts(), kMaxFonts);
    names_.clear();
    for (int i = 0; i < n; ++i)
        names_.push_back(FtLib::GetFontName(i));
    list_.clear();
    // list_ points into the strings of names_, so names_ must stay untouched while the page shows
    // the list; both are rebuilt together here.
    for (const std::string& name : names_)
        list_.push_back(name.c_str());
    list_.push_back(nullptr);
    const FoRow rows[] = {
        {FoRow::Edit, "Text:", "text.text"},
        {FoRow::Names, "Font:", "text.font", 0, 0, 0, list_.data()},
        {FoRow::Slider, "Bold, (%d%%)", "text.bold", -100, 100},
        {FoRow::Slider, "Italic, (%d%%)", "text.italic", -100, 100},
        {FoRow::Slider, "Char Spacing, (%d%%)", "text.spacing", -20, 100},
        {FoRow::List, "Warp:", "text.warp0", 0, 0, 100, kWarps},
        {FoRow::Slider, "Warp Size, (%d%%)", "text.warp1", 0, 100},
        {FoRow::Slider, "Warp Origin, (%d%%)", "text.warp2", -100, 100},
    };
    AddRows(*this, rows);
}

void FoText::OnChange(const std::string& name, PropValue value, int user) {
    if (KeyWordIs(name, "font")) {
        // The text is written in the code page of its font.
        const auto* font = PropToPtr<const std::string>(value);
        if (auto* row = dynamic_cast<FcEditLine*>(FindCtrl("text")); row && font) row->HoldCodePage(*font);
        return;
    }
    if (!KeyWordIs(name, "warp0")) return;
    EnableCtrls("warp1,warp2", GetCtrlValue("warp0") > 0);
    // A user's pick resets the size to 75 and the origin to 0, in the scene as well; loaded values
    // (user 0) stay as they are.
    if (user) {
        ApplyCtrl("warp1", 75);
        ApplyCtrl("warp2", 0);
    }
}
