#pragma once

#include <QString>

#include <string>

// A path is the file system's bytes; windows show it as text. Text reads the
// bytes as UTF-8, each byte that is not UTF-8 as U+FFFD, as Qt reads names.

// The text a path's bytes read as.
QString PathToQString(const std::string& path);

// The path that text (read from a path, as above, and maybe typed on) names.
// Its leading components that read as those of known, the path the text
// started from, keep known's bytes (the last one also when lengthened: the
// typed end's UTF-8 after them); any other component holding U+FFFD is the
// entry of its folder that reads as it; any other component, a new name among
// them, is its UTF-8 bytes. Empty when more than one entry of a folder reads
// as a component: the text names none of them.
std::string PathFromQString(const QString& text, const std::string& known = std::string());
