#pragma once

#include "scene/KxGroup.h"

// The styles library: its children are the entries, each a shape whose name
// is the style's name and whose style blocks are the style; entry 0 is the
// newest.
class KxStyleLib : public KxGroup {};
