/*
 * Loads the shipped gradient presets and checks that the load raises no message box. It expects at
 * least twelve presets with distinct, non-empty names, each with two or more colour and opacity
 * stops at positions within 0 to 1.
 */
#include "LookData.h"

#include "graphics/GradPreset.h"
#include "support/MessageBoxRecorder.h"

#include <set>
#include <string>

TEST(GradPresetData, HoldsTwelvePresetsOrMoreWithTwoStopsOfEachKind) {
    MessageBoxRecorder boxes;
    GradPresetList presets;
    ASSERT_EQ(LoadGradPresets(kProgramDir + "/data/gset.dat", presets), 1);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_GE(presets.size(), 12u);
    std::set<std::string> names;
    for (const auto& p : presets) {
        const std::string& name = p->name;
        const GradDef& gd = p->gd;
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second);
        EXPECT_GE(gd.colors.size(), 2u);
        EXPECT_GE(gd.opacs.size(), 2u);
        for (const auto* stops : {&gd.colors, &gd.opacs})
            for (const GradStop& s : *stops) {
                EXPECT_GE(s.pos, 0);
                EXPECT_LE(s.pos, 1);
            }
    }
}
