// The faces the build makes by renaming a packaged font say that they were
// changed: in a description record of their own name table and in the notice
// that ships beside the licences.

#include "StartUpData.h"

#include <ft2build.h>
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class ChangedFaceNotice : public StartUpData {};

constexpr const char* kRenamedFaces[] = {"Blue Highway Regular", "Headache Normal"};
constexpr FT_UShort kDescription = 10, kFamily = 1;

struct NameRecord {
    FT_UShort platform, encoding, language, id;
    std::string text; // UTF-16BE of the Windows Unicode records taken as ASCII, other characters '?'
};

// The name table of a face of the loaded font library, as the font engine reads it.
std::vector<NameRecord> NameTable(const std::string& faceName) {
    FT_Face face = nullptr;
    int codePage = 0;
    FtLib::GetFace(faceName, face, codePage);
    EXPECT_EQ(face ? FtLib::FaceDisplayName(face) : "", faceName);
    std::vector<NameRecord> records;
    for (FT_UInt i = 0; face && i < FT_Get_Sfnt_Name_Count(face); ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(face, i, &n) != 0) continue;
        NameRecord r{n.platform_id, n.encoding_id, n.language_id, n.name_id, {}};
        const bool utf16 =
            n.platform_id == TT_PLATFORM_MICROSOFT || n.platform_id == TT_PLATFORM_APPLE_UNICODE;
        for (FT_UInt k = 0; k < n.string_len; k += utf16 ? 2 : 1) {
            const unsigned ch =
                utf16 && k + 1 < n.string_len ? n.string[k] << 8 | n.string[k + 1] : n.string[k];
            r.text += ch < 0x80 ? static_cast<char>(ch) : '?';
        }
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<NameRecord> Descriptions(const std::vector<NameRecord>& records) {
    std::vector<NameRecord> found;
    std::copy_if(records.begin(), records.end(), std::back_inserter(found),
                 [](const NameRecord& r) { return r.id == kDescription; });
    return found;
}

} // namespace

// The notice is written where the face names itself: beside each family name
// record, in its platform, encoding and language.
TEST_F(ChangedFaceNotice, EachRenamedFaceSaysInItsNameTableWhatItWasRenamedFrom) {
    for (const std::string name : kRenamedFaces) {
        const std::vector<NameRecord> records = NameTable(name);
        const std::vector<NameRecord> descriptions = Descriptions(records);
        size_t families = 0;
        for (const NameRecord& family : records) {
            if (family.id != kFamily) continue;
            ++families;
            const auto same = [&](const NameRecord& d) {
                return d.platform == family.platform && d.encoding == family.encoding &&
                       d.language == family.language;
            };
            EXPECT_EQ(std::count_if(descriptions.begin(), descriptions.end(), same), 1)
                << name << ", platform " << family.platform << " encoding " << family.encoding;
        }
        EXPECT_GT(families, 0u) << name;
        EXPECT_EQ(descriptions.size(), families) << name;
        for (const NameRecord& d : descriptions) {
            EXPECT_NE(d.text.find("renamed"), std::string::npos) << name << ": " << d.text;
            EXPECT_NE(d.text.find("Roboto Condensed Regular"), std::string::npos) << name << ": " << d.text;
            EXPECT_NE(d.text.find(name), std::string::npos) << name << ": " << d.text;
        }
    }
}

TEST_F(ChangedFaceNotice, TheNoticeBesideTheLicencesListsEachRenamedFaceWithItsChange) {
    std::ifstream f(std::string(VZ_PROGRAM_DIR) + "/data/licences/modified-fonts.txt");
    ASSERT_TRUE(f.good());
    const std::string notice((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (const std::string name : kRenamedFaces) {
        EXPECT_NE(notice.find(name), std::string::npos) << name;
        const std::vector<NameRecord> descriptions = Descriptions(NameTable(name));
        ASSERT_FALSE(descriptions.empty()) << name;
        EXPECT_NE(notice.find(descriptions[0].text), std::string::npos) << name;
    }
}
