#include "platform/core/CArchive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<uint8_t> Store(const std::string& s) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    ar << s;
    return out;
}

} // namespace

TEST(CArchive, IntegersAndFloatsAreLittleEndian) {
    std::vector<uint8_t> out;
    {
        CArchive ar(out);
        ar << uint8_t{0xAB} << uint16_t{0x1234} << int32_t{-2} << uint64_t{0x0102030405060708} << 1.0f << -2.5;
    }
    const std::vector<uint8_t> want = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05,
                                       0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0,    0,    0,
                                       0,    0,    0,    0x04, 0xC0};
    EXPECT_EQ(out, want);

    CArchive in(out.data(), out.size());
    uint8_t a;
    uint16_t b;
    int32_t c;
    uint64_t d;
    float e;
    double f;
    in >> a >> b >> c >> d >> e >> f;
    EXPECT_EQ(a, 0xAB);
    EXPECT_EQ(b, 0x1234);
    EXPECT_EQ(c, -2);
    EXPECT_EQ(d, 0x0102030405060708u);
    EXPECT_EQ(e, 1.0f);
    EXPECT_EQ(f, -2.5);
    EXPECT_EQ(in.BytesLeft(), 0u);
}

TEST(CArchive, StringLengthPrefixAtEachBoundary) {
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string s(c.length, 'x');
        if (!s.empty()) s.back() = 'z';
        const std::vector<uint8_t> out = Store(s);
        ASSERT_EQ(out.size(), c.prefix.size() + c.length);
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), out.begin()));
        CArchive in(out.data(), out.size());
        std::string back;
        in >> back;
        EXPECT_EQ(back, s);
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
}

TEST(CArchive, ShortDataThrowsEndOfFile) {
    const std::vector<std::vector<uint8_t>> inputs = {
        {},                                         // no length byte
        {0x05, 'a', 'b'},                           // 5 announced, 2 there
        {0xFF, 0x10},                               // 16-bit length cut
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, // 2 GiB announced: refused before allocating
    };
    for (const auto& bytes : inputs) {
        CArchive in(bytes.data(), bytes.size());
        std::string s;
        try {
            in >> s;
            ADD_FAILURE() << "no exception for " << bytes.size() << " bytes";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
    const uint8_t three[3] = {1, 2, 3};
    CArchive in(three, 3);
    uint32_t v;
    EXPECT_THROW(in >> v, CArchiveException);
}

TEST(CArchive, WideStringMarkerIsRefused) {
    const uint8_t bytes[] = {0xFF, 0xFE, 0xFF, 0x01, 'a', 0};
    CArchive in(bytes, sizeof bytes);
    std::string s;
    try {
        in >> s;
        ADD_FAILURE() << "wide marker accepted";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}

TEST(CArchive, RawRunsReturnTheBytesDone) {
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    CArchive in(data, 5);
    uint8_t buf[8] = {};
    EXPECT_EQ(in.Read(buf, 3), 3u);
    EXPECT_EQ(in.BytesLeft(), 2u);
    EXPECT_EQ(in.Read(buf, 8), 2u);
    EXPECT_EQ(buf[0], 4);
    EXPECT_EQ(buf[1], 5);
    EXPECT_EQ(in.Read(buf, 8), 0u);
}

TEST(CArchive, BytesReadInPlaceAreTheBuffersOwn) {
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    CArchive in(data, 5);
    uint8_t first;
    in >> first;
    EXPECT_EQ(in.ReadInPlace(3), data + 1);
    EXPECT_EQ(in.BytesLeft(), 1u);
    try {
        in.ReadInPlace(2);
        ADD_FAILURE() << "read past the end";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(in.ReadInPlace(1), data + 4);
    EXPECT_EQ(in.BytesLeft(), 0u);

    std::vector<uint8_t> out;
    CArchive st(out);
    EXPECT_THROW(st.ReadInPlace(0), CArchiveException);
}

TEST(CArchive, WrongDirectionThrows) {
    std::vector<uint8_t> out;
    CArchive st(out);
    uint8_t b;
    EXPECT_THROW(st.Read(&b, 1), CArchiveException);
    CArchive ld(out.data(), 0);
    EXPECT_THROW(ld << uint8_t{1}, CArchiveException);
}

TEST(CArchive, FileStoreReplacesTheTargetOnlyOnClose) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vz-archive-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "a.bin").string();
    { std::ofstream(path, std::ios::binary) << "old"; }

    {
        CArchive ar(path, CArchive::store);
        ar << uint32_t{7} << std::string("abc");
        // Dropped without Close: the old file stays and no temporary is left.
    }
    EXPECT_EQ(fs::file_size(path), 3u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);

    {
        CArchive ar(path, CArchive::store);
        ar << uint32_t{7} << std::string("abc");
        ar.Close();
    }
    EXPECT_EQ(fs::file_size(path), 8u);
    {
        CArchive in(path, CArchive::load);
        EXPECT_EQ(in.BytesLeft(), 8u);
        uint32_t v;
        std::string s;
        in >> v >> s;
        EXPECT_EQ(v, 7u);
        EXPECT_EQ(s, "abc");
        EXPECT_EQ(in.BytesLeft(), 0u);
        EXPECT_THROW(in >> v, CArchiveException);
    }
    try {
        CArchive missing((dir / "none.bin").string(), CArchive::load);
        ADD_FAILURE() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
    fs::remove_all(dir);
}

TEST(CArchive, RewrittenFileKeepsItsModeAndNewFilesFollowTheUmask) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vz-archive-mode-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string old_path = (dir / "old.bin").string();
    { std::ofstream(old_path, std::ios::binary) << "old"; }
    fs::permissions(old_path, fs::perms(0640), fs::perm_options::replace);
    {
        CArchive ar(old_path, CArchive::store);
        ar << uint32_t{1};
        ar.Close();
    }
    EXPECT_EQ(fs::status(old_path).permissions() & fs::perms::all, fs::perms(0640));

    const mode_t mask = umask(022);
    const std::string new_path = (dir / "new.bin").string();
    {
        CArchive ar(new_path, CArchive::store);
        ar << uint32_t{1};
        ar.Close();
    }
    umask(mask);
    EXPECT_EQ(fs::status(new_path).permissions() & fs::perms::all, fs::perms(0644));
    fs::remove_all(dir);
}
