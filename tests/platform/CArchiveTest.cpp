/*
 * Tests CArchive over memory buffers and files. It checks the byte layout of integers, floats and
 * length-prefixed strings, and the exceptions for short data, a refused marker, the wrong
 * direction and a memory store limit. The file tests cover saves that replace the target only on
 * Close, keep an existing file's mode, go through symlinks, refuse non-regular files, remove what
 * a killed save of the same target left, and survive two processes saving one file at once.
 */
#include "platform/core/CArchive.h"

#include "support/ChildProcess.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// out is returned without Close, so the test relies on the memory store appending each value to
// out as it is written.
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

    // Reading the same bytes back in order must give each value, with nothing left over.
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
    // Lengths on each side of where the prefix changes form; only the first prefix.size() bytes
    // are compared against the prefix.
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
        // The last character differs from the rest, so a body read back shifted or cut short would
        // not compare equal.
        if (!s.empty()) s.back() = 'z';
        const std::vector<uint8_t> out = Store(s);
        // The total is the prefix plus exactly the body, so the string is stored with no
        // terminator.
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
    // Each case must throw endOfFile, not some other error, before anything is read into s.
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
    // A fixed-size read past the end throws as well.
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

// Read copies what is there and returns that count: 3, then the last 2, then 0, all without
// throwing.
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
    // ReadInPlace returns a pointer into the caller's own buffer rather than a copy.
    EXPECT_EQ(in.ReadInPlace(3), data + 1);
    EXPECT_EQ(in.BytesLeft(), 1u);
    try {
        in.ReadInPlace(2);
        ADD_FAILURE() << "read past the end";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // The refused request did not move the position: the remaining byte is still data[4].
    EXPECT_EQ(in.ReadInPlace(1), data + 4);
    EXPECT_EQ(in.BytesLeft(), 0u);

    std::vector<uint8_t> out;
    CArchive st(out);
    // On a store archive, even a zero-length ReadInPlace throws.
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

// A limit of 10 bytes: 6 fits, 6+5=11 is refused, 6+4=10 fits, 10+1 is refused, and 0 fits; a
// refused write appends nothing, as the final contents show.
TEST(CArchive, AMemoryStoreNeverGrowsPastItsLimit) {
    std::vector<uint8_t> out;
    CArchive ar(out, 10);
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        size_t n;
        bool fits;
        size_t sizeAfter;
    } steps[] = {{6, true, 6}, {5, false, 6}, {4, true, 10}, {1, false, 10}, {0, true, 10}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.n);
        try {
            ar.Write(bytes, step.n);
            EXPECT_TRUE(step.fits);
        } catch (const CFileException& e) {
            EXPECT_FALSE(step.fits);
            EXPECT_EQ(e.m_lOsError, EFBIG);
        }
        EXPECT_EQ(out.size(), step.sizeAfter);
    }
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4}));
}

TEST(CArchive, FileStoreReplacesTheTargetOnlyOnClose) {
    namespace fs = std::filesystem;
    // The process id keeps this folder apart from other runs of the test.
    const fs::path dir = fs::temp_directory_path() / ("vz-archive-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "a.bin").string();
    { std::ofstream(path, std::ios::binary) << "old"; }

    {
        CArchive ar(path, CArchive::store);
        ar << uint32_t{7} << std::string("abc");
        // Dropped without Close: the old file stays and no temporary is left.
    }
    // Still the old 3 bytes, and the folder holds only a.bin, so the dropped archive left no
    // temporary file.
    EXPECT_EQ(fs::file_size(path), 3u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);

    {
        CArchive ar(path, CArchive::store);
        ar << uint32_t{7} << std::string("abc");
        ar.Close();
    }
    // 4 bytes for the uint32_t, 1 length byte and 3 characters.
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
        // Reading past the end of a loaded file throws.
        EXPECT_THROW(in >> v, CArchiveException);
    }
    try {
        // Loading a missing file throws CFileException with fileNotFound.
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
    // The rewritten file keeps its 0640 mode, even though the save wrote to a temporary file.
    EXPECT_EQ(fs::status(old_path).permissions() & fs::perms::all, fs::perms(0640));

    const mode_t mask = umask(022);
    const std::string new_path = (dir / "new.bin").string();
    {
        CArchive ar(new_path, CArchive::store);
        ar << uint32_t{1};
        ar.Close();
    }
    // The old umask is restored before the check, so later tests see it unchanged.
    umask(mask);
    // Under umask 022, a new file gets 0644.
    EXPECT_EQ(fs::status(new_path).permissions() & fs::perms::all, fs::perms(0644));
    fs::remove_all(dir);
}

namespace {

namespace fs = std::filesystem;

class CArchiveFileTest : public ::testing::Test {
  protected:
    CArchiveFileTest() {
        std::string pattern = (fs::temp_directory_path() / "vz-archive-XXXXXX").string();
        // mkdtemp gives each test a fresh, unique folder; the destructor removes it with an
        // error_code, so a failed removal does not throw.
        dir_ = mkdtemp(pattern.data());
    }
    ~CArchiveFileTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void Save(const std::string& path, const std::string& text) {
        CArchive ar(path, CArchive::store);
        ar << text;
        ar.Close();
    }
    static std::string Load(const std::string& path) {
        CArchive ar(path, CArchive::load);
        std::string text;
        ar >> text;
        return text;
    }
    static std::vector<std::string> Names(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // Sorted, so comparisons do not depend on the order the directory lists its entries.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

} // namespace

TEST_F(CArchiveFileTest, OnlyRegularFilesAreLoaded) {
    Fifo fifo((dir_ / "fifo.vumo").string());
    ASSERT_TRUE(fifo.ok());
    const struct {
        std::string path;
        int err;
    } cases[] = {{fifo.path(), 0}, {dir_.string(), EISDIR}, {"/dev/zero", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        int cause = CFileException::none, err = -1;
        const bool atOnce = fifo.ReadReturnsAtOnce([&] {
            try {
                CArchive ar(c.path, CArchive::load);
            } catch (const CFileException& e) {
                cause = e.m_cause;
                err = e.m_lOsError;
            }
        });
        EXPECT_TRUE(atOnce);
        EXPECT_EQ(cause, CFileException::invalidFile);
        // The directory fails with EISDIR, while the fifo and /dev/zero fail with no OS error;
        // every case has the cause invalidFile.
        EXPECT_EQ(err, c.err);
    }
}

TEST_F(CArchiveFileTest, SavingThroughALinkReplacesItsTarget) {
    // Each link leads to real/target.vumo, whose mode the save keeps.
    fs::create_directories(dir_ / "real");
    fs::create_directories(dir_ / "links");
    const fs::path target = dir_ / "real" / "target.vumo";
    const struct {
        const char* what;
        fs::path link;
        std::vector<std::pair<fs::path, fs::path>> chain; // link, what it holds
    } cases[] = {
        {"absolute, in another folder", dir_ / "link.vumo", {{dir_ / "link.vumo", target}}},
        {"relative, in another folder",
         dir_ / "links" / "rel.vumo",
         {{dir_ / "links" / "rel.vumo", "../real/target.vumo"}}},
        {"relative, beside the target",
         dir_ / "real" / "near.vumo",
         {{dir_ / "real" / "near.vumo", "target.vumo"}}},
        {"a chain of links",
         dir_ / "first.vumo",
         {{dir_ / "first.vumo", "links/second.vumo"}, {dir_ / "links" / "second.vumo", target}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [link, to] : c.chain)
            fs::create_symlink(to, link);
        // Each case recreates the target and sets its mode to 0604 before saving through the link.
        Save(target.string(), "old");
        fs::permissions(target, fs::perms(0604), fs::perm_options::replace);

        Save(c.link.string(), "new");
        for (const auto& [link, to] : c.chain) {
            EXPECT_TRUE(fs::is_symlink(link));
            // The save replaced the target, not the link: each link still holds its original text.
            EXPECT_EQ(fs::read_symlink(link), to);
        }
        EXPECT_EQ(Load(target.string()), "new");
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0604));
        for (const auto& [link, to] : c.chain)
            fs::remove(link);
        // No temporary file remains beside the target, and links is empty once the case's links
        // are removed.
        EXPECT_EQ(Names(dir_ / "real"), std::vector<std::string>{"target.vumo"});
        EXPECT_TRUE(Names(dir_ / "links").empty());
    }
    // A link to nothing: its target is made.
    fs::create_symlink("links/made.vumo", dir_ / "dangling.vumo");
    Save((dir_ / "dangling.vumo").string(), "made");
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.vumo"));
    EXPECT_EQ(Load((dir_ / "links" / "made.vumo").string()), "made");
    // A loop of links is refused, in a child process that a save going
    // round it for ever could not hold up.
    fs::create_symlink("loop-b", dir_ / "loop-a");
    fs::create_symlink("loop-a", dir_ / "loop-b");
    ChildProcess loop([&] {
        try {
            Save((dir_ / "loop-a").string(), "x");
            return 1;
        } catch (const CFileException& e) {
            // The child returns 0 only for badPath, 1 if the save succeeded, and 2 for any other
            // cause.
            return e.m_cause == CFileException::badPath ? 0 : 2;
        }
    });
    int code = -1;
    EXPECT_TRUE(loop.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(10), code))
        << "the save of a loop of links did not end";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::is_symlink(dir_ / "loop-a"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "loop-b"));
}

TEST_F(CArchiveFileTest, NamesUpToTheLongestTheSystemAllowsSave) {
    // Each name saves and loads at lengths up to 255 bytes, and no file is left once each is
    // removed.
    for (size_t length : {245, 250, 255}) {
        const fs::path path = dir_ / std::string(length, 'n');
        Save(path.string(), "long");
        EXPECT_EQ(Load(path.string()), "long") << length;
        fs::remove(path);
    }
    EXPECT_TRUE(Names(dir_).empty());
}

TEST_F(CArchiveFileTest, ASaveRemovesWhatAKilledSaveOfItsTargetLeft) {
    // A save killed while writing.
    const auto killedSave = [](const fs::path& path) {
        // The child writes 100000 bytes and then kills itself with SIGKILL, so neither Close nor
        // any destructor runs; only a death by SIGKILL counts.
        const pid_t pid = fork();
        if (pid == 0) {
            CArchive ar(path.string(), CArchive::store);
            ar.Write(std::string(100000, 'p').data(), 100000);
            raise(SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    };
    const fs::path logo = dir_ / "logo.vumo", other = dir_ / "other.vumo";
    Save(logo.string(), "old");
    Save(other.string(), "other");
    ASSERT_TRUE(killedSave(other));
    const std::vector<std::string> othersLeft = Names(dir_);
    // logo.vumo, other.vumo, and the killed save's leftover.
    ASSERT_EQ(othersLeft.size(), 3u);
    ASSERT_TRUE(killedSave(logo));
    std::vector<std::string> leftovers = Names(dir_);
    ASSERT_EQ(leftovers.size(), 4u);
    // Names of the user's stay as they are, however like a temporary file's:
    // those of earlier versions' form too, which could be anybody's.
    leftovers.erase(std::remove_if(leftovers.begin(), leftovers.end(),
                                   [&](const std::string& n) {
                                       return std::count(othersLeft.begin(), othersLeft.end(), n) != 0;
                                   }),
                    leftovers.end());
    // Taking out the names that were already there leaves only the leftover of logo's killed save.
    ASSERT_EQ(leftovers.size(), 1u);
    // The last 6 characters are the varying part; what remains is the form shared by this target's
    // temporary files.
    const std::string prefix = leftovers[0].substr(0, leftovers[0].size() - 6); // .vz-<hash>-
    // Names near that form, with 5 or 7 characters or a dot in the varying part, and other-looking
    // names, must all survive the save and keep their contents.
    const std::vector<std::string> users = {
        "logo.vumo.tmp-Ab12Cd", "logo.vumo.tmp-backup", "logo.vumo.tmp-abcde", "logo.vumo.tmp-abcdefg",
        "logo.vumo.bak",        "notes.txt",            prefix + "abcde",      prefix + "abcdefg",
        prefix + "ab.cde"};
    for (const std::string& name : users)
        std::ofstream(dir_ / name) << "keep " << name;
    // The expected listing keeps other.vumo's leftover: a save of logo removes only what a save of
    // logo left.
    std::vector<std::string> want = othersLeft;
    want.insert(want.end(), users.begin(), users.end());
    std::sort(want.begin(), want.end());

    {
        // The file of a save of the same target still running stays.
        CArchive running(logo.string(), CArchive::store);
        Save(logo.string(), "new");
        // The open archive's temporary file is the one extra name, and the save of the same target
        // did not remove it.
        EXPECT_EQ(Names(dir_).size(), want.size() + 1);
    }
    // After the running archive is dropped without Close, its temporary file is gone and logo's
    // old leftover is too.
    EXPECT_EQ(Names(dir_), want);
    for (const std::string& name : users) {
        std::ifstream in(dir_ / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep " + name);
    }
    EXPECT_EQ(Load(logo.string()), "new");
    EXPECT_EQ(Load(other.string()), "other");
}

TEST_F(CArchiveFileTest, TwoProcessesSavingOneFileNeverFailEachOther) {
    constexpr int kSaves = 1500;
    const fs::path logo = dir_ / "logo.vumo";
    const std::string texts[2] = {std::string(5000, 'a'), std::string(7000, 'b')};
    const auto saver = [&](const std::string& text) {
        return [&] {
            int failed = 0;
            // Each child saves 1500 times and prints the cause of each failure, so output() can
            // show it; it returns its failure count, capped at 100.
            for (int i = 0; i < kSaves; ++i) {
                try {
                    Save(logo.string(), text);
                } catch (const CFileException& e) {
                    std::printf("save %d failed: %s\n", i, std::strerror(int(e.m_lOsError)));
                    ++failed;
                }
            }
            return std::min(failed, 100);
        };
    };
    ChildProcess first(saver(texts[0])), second(saver(texts[1]));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    for (ChildProcess* saves : {&first, &second}) {
        int failed = -1;
        EXPECT_TRUE(saves->Wait(deadline, failed)) << saves->output();
        EXPECT_EQ(failed, 0) << saves->output();
    }
    const std::string last = Load(logo.string());
    // The file holds one text whole, never a mix of the two, and only logo.vumo is left in the
    // folder.
    EXPECT_TRUE(last == texts[0] || last == texts[1]) << last.size() << " bytes";
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"logo.vumo"});
}
