#pragma once

#include <QString>

#include <string>
#include <string_view>

// 8-bit text in Windows code pages, converted through iconv. The ANSI code
// page is 1252; code page 0 (CP_ACP) and -1 both stand for it.

inline constexpr int CP_ACP = 0;

// The ANSI code page: 1252.
unsigned int GetACP();

// Turns srcLen bytes of src (srcLen -1: up to and including the terminating
// zero) into UTF-16 code units. With dstLen 0 answers the number of units
// needed and writes nothing. Answers 0 for an unknown code page, srcLen 0 or
// a buffer too small. A byte sequence the code page does not define gives
// U+FFFD.
int MultiByteToWideChar(int codePage, unsigned int flags, const char* src, int srcLen, char16_t* dst,
                        int dstLen);

// The reverse: UTF-16 code units to bytes; a character the code page lacks
// becomes '?' per code unit, a tag character (U+E0000 to U+E007F) too.
// Same length rules.
int WideCharToMultiByte(int codePage, unsigned int flags, const char16_t* src, int srcLen, char* dst,
                        int dstLen);

// True when byte starts a two-byte character in the double-byte code pages
// 932, 936, 949 and 950; false in every other code page.
bool IsDBCSLeadByteEx(int codePage, unsigned char byte);

// The characters of text that codePage cannot write, each once, in the order
// they first come (a surrogate pair is one character; a lone surrogate is
// one no code page writes), also those it would write as another character
// (a best fit, such as U+00A5 as a backslash in 932) or as nothing (tag
// characters). All of them for an unknown code page.
std::u16string CharsNotInCodePage(int codePage, std::u16string_view text);

// text with each character and the combining marks after it composed
// (Unicode NFC) where codePage lacks a mark of them but has the composed
// form: "e" and U+0301 become U+00E9 in 1252. Everything else stays as it is.
QString ComposeForCodePage(int codePage, const QString& text);

// Whole-string forms in a code page (CP_ACP or -1: the ANSI one), as
// MultiByteToWideChar and WideCharToMultiByte convert.
QString CodePageToQString(int codePage, std::string_view text);
std::string QStringToCodePage(int codePage, const QString& text);

// The same in the ANSI code page, for the window layer and the profile.
QString AnsiToQString(std::string_view text);
std::string QStringToAnsi(const QString& text);
