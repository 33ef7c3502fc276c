#pragma once

#include "platform/core/CPoint.h"

#include <QString>

#include <string>
#include <string_view>

class Wnd;

// Tells the user at once that characters typed or pasted into a text in
// font, written in codePage, were refused: a beep, and a note under point at
// of wnd naming them, the font and its charset; with no font, into a name
// kept in codePage. Characters refused while the note for wnd is still up
// join it.
void TellCharsRefused(Wnd& wnd, CPoint at, std::u16string_view refused, const std::string& font,
                      int codePage);

// The note's words.
QString CharsRefusedText(std::u16string_view refused, const std::string& font, int codePage);
