// Writes the styles library "style.dat" from its readable source: one entry
// per style, in the source's order (the first style is entry 0), each a
// rounded-square sample shape named by the style and carrying its blocks.
//   mkstyles <styles.txt> <style.dat>

#include "StyleSource.h"

#include "graphics/CuShape.h"
#include "graphics/FtLib.h"
#include "scene/KxStyleLib.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkstyles <styles.txt> <style.dat>\n");
        return 2;
    }
    FtLib::InitLibrary();
    const std::vector<StyleDef> styles = ReadStyleFile(argv[1]);
    CuShape sample;
    sample.BuildRoundRect(1000, 600);
    {
        KxStyleLib lib;
        for (const StyleDef& def : styles) {
            auto* shape = new KxShape;
            lib.objs.push_back(shape);
            shape->name = def.name;
            shape->SetOutline(sample);
            ApplyStyle(*shape, def);
        }
        if (!lib.SaveLib(argv[2])) return 1;
    }
    sample.Reset();
    FtLib::FreeLibrary();
    return 0;
}
