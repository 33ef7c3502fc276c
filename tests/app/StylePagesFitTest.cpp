// Every style page, shown in the layer-style dialog at its template size:
// each label, list item, slider caption and number fits the window that
// shows it.

#include "app/StyleDlgFixture.h"
#include "app/TextFit.h"
#include "platform/ui/ImageDC.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

namespace {

// Where an item of a drop-down list does not fit the box's text field.
std::string ItemMisfit(QComboBox* box, const QString& text) {
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.frame = box->hasFrame();
    opt.currentText = text;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    const QFontMetrics fm(box->font());
    if (fm.horizontalAdvance(text) <= field.width() && fm.height() <= field.height()) return std::string();
    return "item \"" + text.toStdString() + "\" needs " + std::to_string(fm.horizontalAdvance(text)) + " x " +
           std::to_string(fm.height()) + ", has " + std::to_string(field.width()) + " x " +
           std::to_string(field.height());
}

// Where a number does not fit a one-line edit field (its 2-pixel margins
// on each side taken off).
std::string NumberMisfit(QLineEdit* edit, const QString& text) {
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    const QRect field = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QFontMetrics fm(edit->font());
    if (fm.horizontalAdvance(text) <= field.width() - 4 && fm.height() <= field.height()) return std::string();
    return "number " + text.toStdString() + " needs " + std::to_string(fm.horizontalAdvance(text)) + ", has " +
           std::to_string(field.width() - 4);
}

// Where a slider's caption at the value does not fit the slider: it is
// drawn from 7 pixels in to 8 short of the right edge, above the 8 pixels
// of the track and pointer.
std::string CaptionMisfit(const Slider2& slider, int32_t value) {
    const QFontMetrics fm(ToQFont(slider.font->logfont()));
    const QString caption = QString::fromLatin1(Slider2::Caption(slider.GetWindowText(), value).c_str());
    CRect r;
    slider.GetClientRect(&r);
    const int width = r.Width() - 15, height = r.Height() - 8;
    if (fm.horizontalAdvance(caption) <= width && fm.ascent() + fm.descent() <= height) return std::string();
    return "caption \"" + caption.toStdString() + "\" needs " + std::to_string(fm.horizontalAdvance(caption)) +
           " x " + std::to_string(fm.ascent() + fm.descent()) + ", has " + std::to_string(width) + " x " +
           std::to_string(height);
}

// Every misfit of one row.
std::vector<std::string> RowMisfits(FcCtrl& row) {
    std::vector<std::string> out;
    auto add = [&out](const std::string& misfit) {
        if (!misfit.empty()) out.push_back(misfit);
    };
    if (row.stat.GetSafeHwnd()) add(Misfit(row.stat.widget(), QString::fromLatin1(row.label.c_str())));
    if (auto* list = dynamic_cast<FcComboBox*>(&row)) {
        // A font list shows the fonts' own names, however long they are.
        auto* box = qobject_cast<QComboBox*>(list->combo.widget());
        if (!list->strmode)
            for (int i = 0; i < box->count(); ++i) add(ItemMisfit(box, box->itemText(i)));
    } else if (auto* check = dynamic_cast<FcCheckBox*>(&row)) {
        add(Misfit(check->btn.widget(), QString::fromLatin1(row.label.c_str())));
    } else if (auto* slider = dynamic_cast<FcSlider*>(&row)) {
        auto* edit = qobject_cast<QLineEdit*>(slider->edit.widget());
        for (int32_t v : {slider->minv, slider->maxv}) {
            add(CaptionMisfit(slider->slider, v));
            add(NumberMisfit(edit, QString::number(v)));
        }
    }
    return out;
}

} // namespace

TEST_F(StyleDlgTest, EveryPageFitsItsTextsAtTheDialogsSize) {
    Select({0, 2}); // a shape and a text: every page applies
    const int pages[] = {fGeneral, fText, fGrad,   fOutShad, fOutGlow, fInShad,
                         fInGlow,  fEmboss, fStroke, fGlitter, fReflect};
    for (int page : pages) {
        StyleDlg& d = Open(static_cast<WPARAM>(page));
        ASSERT_NE(d.cur, nullptr);
        VuForm& form = *d.cur;
        std::string name;
        d.m_combo.GetLBText(d.m_combo.GetCurSel(), name);
        auto* pageList = qobject_cast<QComboBox*>(d.m_combo.widget());
        EXPECT_EQ(ItemMisfit(pageList, QString::fromLatin1(name.c_str())), "");
        for (int n = 0; n < form.nctrl; ++n)
            for (const std::string& misfit : RowMisfits(*form.ctrl[n]))
                ADD_FAILURE() << name << ", " << form.ctrl[n]->key << ": " << misfit;
        Click(*d.GetDlgItem(StyleDlg::IDC_STYLE_CLOSE));
        ASSERT_EQ(Dlg(), nullptr);
    }
}
