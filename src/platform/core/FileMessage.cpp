/*
 * Builds the failure texts the user reads: the path in display form, then a reason that is either
 * the system's text or one of the program's negative codes.
 */
#include "platform/core/FileMessage.h"

#include "platform/core/PathText.h"

#include <cstring>

std::string DisplayPath(const std::string& path) {
    return PathToQString(path).toStdString();
}

std::string SystemReason(int err) {
    switch (err) {
    case kNotRegularFile:
        return "Not a regular file";
    case kEmptyFile:
        return "The file is empty";
    case kNotAPicture:
        return "Not a picture the program can read";
    case kBeyondRange:
        return "An object is placed beyond what a project can hold";
    default:
        // Any other number, 0 included, gets strerror's text.
        return std::strerror(err);
    }
}

std::string FileFailureText(const std::string& text, const std::string& path, int err) {
    std::string out = text + DisplayPath(path);
    if (err != 0) out += "\n" + SystemReason(err);
    return out;
}
