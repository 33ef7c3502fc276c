#pragma once

#include "graphics/BitmapMan.h"
#include "scene/KxStyleLib.h"

#include <string>

class KxScene;

// The application-wide objects.
struct StBase {
    static BitmapMan bitman; // imported bitmaps, shared by the scene, its undo history and the styles library
    static KxStyleLib stlib; // the styles library
    static KxScene* gscene;  // the document; created with the application, deleted at exit
    static std::string exe_path; // the program's folder, without a trailing separator
};
