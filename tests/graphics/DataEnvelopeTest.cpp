/*
 * Checks the packed data-file envelope end to end: the keystream that hides each file's bytes,
 * PackEnvelope and UnpackEnvelope in memory, LoadEnvelope from disk, and WriteDataFile and
 * ReadDataFile, which run CArchive record callbacks through the envelope and report failures in
 * message boxes. Helpers build random or damaged inputs, rewrite a packed file's 8-byte header (a
 * magic word, then the raw length, both little-endian) and give each test a temporary folder that
 * is removed afterwards. Failure tests capture box texts with MessageBoxRecorder and compare them
 * whole, including the system's reason text for errno. The 4 GiB case runs its save in a child
 * process.
 */
#include "graphics/DataEnvelope.h"

#include "platform/core/CArchive.h"
#include "support/ChildProcess.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReadOnlyFolder.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/mman.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every kind the tests loop over; with seven kinds the pairwise test of steps and magics compares
// 21 pairs.
constexpr DataFileKind kKinds[] = {DataFileKind::Project,         DataFileKind::StyleLib,
                                   DataFileKind::Template,        DataFileKind::GradientPresets,
                                   DataFileKind::InterfaceImages, DataFileKind::FontLib,
                                   DataFileKind::ShapePoints};

// Deterministic bytes: the same n and seed always give the same vector, so a failure repeats; each
// byte is the low 8 bits of one mt19937 output.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

// Reads the whole file through istreambuf iterators, which do not skip whitespace; a file that
// cannot be opened yields an empty vector.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A packed file whose plain header has been replaced.
std::vector<uint8_t> WithHeader(DataFileKind kind, std::vector<uint8_t> file, uint32_t magic, uint32_t raw) {
    const uint32_t step = KeyOf(kind).step;
    // Decoding in the reader's direction (false) makes bytes 0 to 7 plain so they can be set
    // directly; re-encoding in the writer's direction afterwards gives a file whose header decodes
    // to the new values while the rest decodes as before.
    ApplyKeystream(file.data(), file.size(), step, false);
    // Both words go in low byte first: raw 5000 (0x1388) becomes bytes 88 13 00 00 at offsets 4 to
    // 7.
    for (int i = 0; i < 4; ++i) {
        file[i] = static_cast<uint8_t>(magic >> (8 * i));
        file[4 + i] = static_cast<uint8_t>(raw >> (8 * i));
    }
    ApplyKeystream(file.data(), file.size(), step, true);
    return file;
}

// The system's reason for err on a line of its own, as failures show it.
std::string Reason(int err) {
    return "\n" + std::string(std::strerror(err));
}

// Owns a new directory under the system temp folder; mkdtemp replaces the XXXXXX with a unique
// suffix and creates the directory with mode 0700.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vz-env-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // The error_code overload of remove_all does not throw, so a destructor that runs during a
    // failed test cannot end the program.
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

// Round trip for each kind over 4099 bytes, a length that is a multiple of neither 16 nor 64; the
// first expectation also shows the writer changes the input.
TEST(Keystream, ReaderUndoesWriterForEveryKind) {
    const std::vector<uint8_t> plain = RandomBytes(4099, 7);
    for (DataFileKind kind : kKinds) {
        std::vector<uint8_t> buf = plain;
        ApplyKeystream(buf.data(), buf.size(), KeyOf(kind).step, true);
        EXPECT_NE(buf, plain);
        ApplyKeystream(buf.data(), buf.size(), KeyOf(kind).step, false);
        EXPECT_EQ(buf, plain);
    }
}

TEST(Keystream, KeyBytesStartOneStepAfterTheSeed) {
    // From the seed 0x5C3A91E7, the states 0x5D3C94EB and
    // 0x5E3E97EF give the key bytes 0x19 and 0x1D (0x10 + 0x1D = 0x2D).
    uint8_t buf[2] = {0, 0x10};
    // The step is given directly rather than through KeyOf, so the expected bytes depend only on
    // the seed and this step; each output byte is the input byte plus its key byte.
    ApplyKeystream(buf, 2, 0x01020304u, true);
    EXPECT_EQ(buf[0], 0x19);
    EXPECT_EQ(buf[1], 0x2D);
}

// Encoding zeros leaves exactly the key bytes, so comparing each shorter run with the start of the
// 4099-byte run checks that the key for a position never depends on the total length. The lengths
// sit on both sides of 16, 32 and 64, and include 0 and one short of the full run.
TEST(Keystream, AnyLengthGetsTheSameKeyBytesAsALongerRun) {
    std::vector<uint8_t> full(4099, 0);
    ApplyKeystream(full.data(), full.size(), KeyOf(DataFileKind::FontLib).step, true);
    for (size_t n : {0, 1, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 4098}) {
        std::vector<uint8_t> part(n, 0);
        ApplyKeystream(part.data(), n, KeyOf(DataFileKind::FontLib).step, true);
        EXPECT_TRUE(std::equal(part.begin(), part.end(), full.begin())) << n;
    }
}

TEST(Envelope, FilesWrittenBeforeStillUnpack) {
    // One small file of each kind, packed once and kept: a changed seed, step
    // or magic would leave every saved file unreadable.
    const struct {
        DataFileKind kind;
        const char* name;
    } cases[] = {
        {DataFileKind::Project, "project"},       {DataFileKind::StyleLib, "style"},
        {DataFileKind::Template, "template"},     {DataFileKind::GradientPresets, "gset"},
        {DataFileKind::InterfaceImages, "ires"},  {DataFileKind::FontLib, "stdfs"},
        {DataFileKind::ShapePoints, "outf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // VZ_ENVELOPE_FILES names the folder holding one name.bin per kind; each is checked
        // against a fresh pack of the text built below.
        std::vector<uint8_t> file = ReadFile(fs::path(VZ_ENVELOPE_FILES) / (std::string(c.name) + ".bin"));
        // More than the 8-byte header, so the header slice compared below is in range.
        ASSERT_GT(file.size(), 8u);
        std::string line = std::string("Vumo Zore Vovazuve known answer: ") + c.name + "\n", want;
        for (int i = 0; i < 3; ++i)
            want += line;
        // The stored header does not depend on the compressor.
        std::vector<uint8_t> packed;
        ASSERT_TRUE(PackEnvelope(c.kind, reinterpret_cast<const uint8_t*>(want.data()), want.size(), packed));
        EXPECT_EQ(std::vector<uint8_t>(packed.begin(), packed.begin() + 8),
                  std::vector<uint8_t>(file.begin(), file.begin() + 8));
        std::vector<uint8_t> back;
        // Unpacking the stored file, not the fresh one, is what shows the current keys still read
        // it.
        ASSERT_TRUE(UnpackEnvelope(c.kind, file, back));
        EXPECT_EQ(std::string(back.begin(), back.end()), want);
    }
}

// Distinct keys per kind are what let a file packed for one kind be refused under every other.
TEST(Keystream, EveryKindHasItsOwnStepAndMagic) {
    for (size_t i = 0; i < std::size(kKinds); ++i)
        for (size_t j = i + 1; j < std::size(kKinds); ++j) {
            EXPECT_NE(KeyOf(kKinds[i]).step, KeyOf(kKinds[j]).step);
            EXPECT_NE(KeyOf(kKinds[i]).magic, KeyOf(kKinds[j]).magic);
        }
}

// All 49 pairs of kinds: each packed file must unpack under its own kind only, and there give back
// the 3000 random bytes.
TEST(Envelope, PackedContentsUnpackForTheirKindOnly) {
    const std::vector<uint8_t> contents = RandomBytes(3000, 11);
    for (DataFileKind kind : kKinds) {
        std::vector<uint8_t> file;
        ASSERT_TRUE(PackEnvelope(kind, contents.data(), contents.size(), file));
        // The stored header is never the plain magic.
        uint32_t stored = file[0] | file[1] << 8 | file[2] << 16 | static_cast<uint32_t>(file[3]) << 24;
        EXPECT_NE(stored, KeyOf(kind).magic);
        for (DataFileKind other : kKinds) {
            // Each attempt works on its own copy of the packed bytes.
            std::vector<uint8_t> copy = file, back;
            EXPECT_EQ(UnpackEnvelope(other, copy, back), other == kind);
            if (other == kind) {
                EXPECT_EQ(back, contents);
            }
        }
    }
}

TEST(Envelope, DamagedFilesAreRefused) {
    const DataFileKind kind = DataFileKind::StyleLib;
    const uint32_t magic = KeyOf(kind).magic;
    const std::vector<uint8_t> contents(5000, 'a'); // packs into very few bytes
    std::vector<uint8_t> good;
    ASSERT_TRUE(PackEnvelope(kind, contents.data(), contents.size(), good));
    // The payload is everything after the 8-byte header.
    const uint32_t packed = static_cast<uint32_t>(good.size() - 8);
    // Requires fewer than 485 compressed bytes (484 × 1032 = 499,488, under 500,000), so the raw
    // length packed × 1032 + 1 used below stays small and far from wrapping a uint32.
    ASSERT_LT(packed * 1032u, 5000u * 100u);

    // Dropping the last 3 bytes and flipping bits at size / 2 + 4, which is at least 8 for any
    // file of 8 bytes or more, damage the compressed data while the header stays valid.
    std::vector<uint8_t> cut = good;
    cut.resize(good.size() - 3);
    std::vector<uint8_t> flipped = good;
    flipped[good.size() / 2 + 4] ^= 0x55;
    // Each case differs from good in one way: too short, a wrong magic, a raw length of 0 or one
    // off 5000, one past packed × 1032, or damaged compressed data; every one must be refused.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"other magic", WithHeader(kind, good, magic ^ 1, 5000)},
        {"raw length 0", WithHeader(kind, good, magic, 0)},
        {"raw length shorter than the data", WithHeader(kind, good, magic, 4999)},
        {"raw length longer than the data", WithHeader(kind, good, magic, 5001)},
        {"raw length beyond the inflate ratio", WithHeader(kind, good, magic, packed * 1032 + 1)},
        {"compressed data cut short", cut},
        {"compressed data damaged", flipped},
    };
    // Each is refused the same when the file is loaded from disk.
    TempFolder dir;
    const fs::path path = dir.path() / "style.dat";
    for (auto& c : cases) {
        WriteFile(path, c.file);
        EnvelopeContents loaded;
        // A failed load must leave the output empty, with null data and size 0, and the in-memory
        // unpack must refuse the same bytes and leave its result empty.
        EXPECT_FALSE(LoadEnvelope(path.string(), kind, loaded)) << c.what;
        EXPECT_EQ(loaded.data, nullptr) << c.what;
        EXPECT_EQ(loaded.size, 0u) << c.what;
        std::vector<uint8_t> back;
        EXPECT_FALSE(UnpackEnvelope(kind, c.file, back)) << c.what;
        EXPECT_TRUE(back.empty()) << c.what;
    }
    WriteFile(path, good);
    EnvelopeContents loaded;
    ASSERT_TRUE(LoadEnvelope(path.string(), kind, loaded));
    ASSERT_EQ(loaded.size, contents.size());
    EXPECT_TRUE(std::equal(contents.begin(), contents.end(), loaded.data.get()));
    int err = -1;
    // The optional last argument receives the errno of the failed open; starting at -1 shows it
    // was written.
    EXPECT_FALSE(LoadEnvelope((dir.path() / "none.dat").string(), kind, loaded, &err));
    EXPECT_EQ(err, ENOENT);
}

TEST(DataFile, WritesAndReadsRecordsThroughTheEnvelope) {
    TempFolder dir;
    const std::string path = (dir.path() / "style.dat").string();
    // The callback writes records into the archive and returns whether it succeeded; here two
    // words and a string.
    ASSERT_TRUE(WriteDataFile(path, DataFileKind::StyleLib, [](CArchive& ar) {
        ar << uint32_t{0xA934B209u} << uint32_t{1} << std::string("Chrome");
        return true;
    }));
    uint32_t magic = 0, version = 0;
    std::string name;
    ASSERT_TRUE(ReadDataFile(path, DataFileKind::StyleLib, [&](CArchive& ar) {
        ar >> magic >> version >> name;
        // Requiring no bytes left makes trailing data a failure, so success proves the file holds
        // exactly these three records.
        return ar.BytesLeft() == 0;
    }));
    EXPECT_EQ(magic, 0xA934B209u);
    EXPECT_EQ(version, 1u);
    EXPECT_EQ(name, "Chrome");
    // Only the target is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(DataFile, SameContentsGiveIdenticalBytes) {
    TempFolder dir;
    // One lambda for both files so they get identical input: two words, then 300 squares from 0 to
    // 89,401.
    const auto records = [](CArchive& ar) {
        ar << uint32_t{0x34915099u} << uint32_t{1};
        for (int i = 0; i < 300; ++i) ar << static_cast<int32_t>(i * i);
        return true;
    };
    const fs::path a = dir.path() / "a.dat", b = dir.path() / "b.dat";
    ASSERT_TRUE(WriteDataFile(a.string(), DataFileKind::GradientPresets, records));
    ASSERT_TRUE(WriteDataFile(b.string(), DataFileKind::GradientPresets, records));
    // Byte-for-byte equal files: nothing that varies between the two writes reaches the output.
    EXPECT_EQ(ReadFile(a), ReadFile(b));
    // More than the header alone, so the records really were written.
    EXPECT_GT(ReadFile(a).size(), 8u);
}

// Records the text, and leaves errno changed as a windowing system's message
// box may (reading its display connection, looking for its icons).
int RecordChangingErrno(const std::string& text, UINT) {
    MessageBoxRecorder::texts().push_back(text);
    // Because the handler overwrites errno, the cause checked after each failed read can only
    // match if ReadDataFile puts errno back after showing its box.
    errno = EAGAIN;
    return IDOK;
}

TEST(DataFile, AFailedReadShowsThePathAndTheReasonAndLeavesTheCauseInErrno) {
    TempFolder dir;
    MessageBoxRecorder boxes;
    SetMessageBoxHandler(RecordChangingErrno); // boxes puts the one before back
    // A zero-length file, a valid one-word project, a 5-byte file and the valid file minus its
    // last byte cover the content failures.
    const fs::path empty = dir.path() / "empty.vumo";
    WriteFile(empty, {});
    const fs::path good = dir.path() / "good.vumo";
    ASSERT_TRUE(WriteDataFile(good.string(), DataFileKind::Project, [](CArchive& ar) {
        ar << uint32_t{14815};
        return true;
    }));
    // Succeeds only when the first word reads back as written.
    const auto readU32 = [](CArchive& ar) {
        uint32_t v;
        ar >> v;
        return v == 14815;
    };
    // The second read runs past the end, so the failure comes from the archive rather than from
    // the callback's return value.
    const auto readPastEnd = [](CArchive& ar) {
        uint32_t v, w;
        ar >> v >> w; // the archive ends after one word
        return true;
    };
    const fs::path hello = dir.path() / "hello.vumo";
    WriteFile(hello, {'h', 'e', 'l', 'l', 'o'});
    const fs::path cut = dir.path() / "cut.vumo";
    {
        std::vector<uint8_t> bytes = ReadFile(good);
        // Dropping the final byte keeps the header but leaves the compressed stream short.
        bytes.pop_back();
        WriteFile(cut, bytes);
    }
    // The system's reason follows a failure to open, the program's own one
    // a file that is no data file for being empty or not a regular file,
    // and what is wrong with it a damaged file. errno is then the system's
    // cause, or 0.
    struct Case {
        fs::path path;
        DataFileKind kind;
        RecordFn records;
        std::string reason;
        int cause;
    } cases[] = {
        {dir.path() / "missing.vumo", DataFileKind::Project, readU32, Reason(ENOENT), ENOENT},
        {dir.path(), DataFileKind::Project, readU32, Reason(EISDIR), EISDIR},
        {"/dev/zero", DataFileKind::Project, readU32, "\nNot a regular file", 0},
        {empty, DataFileKind::Project, readU32, "\nThe file is empty", 0},
        {hello, DataFileKind::Project, readU32, "\nThe file is empty or too short", 0},
        {good, DataFileKind::Template, readU32, "\nThe file is of another kind, or its header is damaged",
         0}, // another kind
        {cut, DataFileKind::Project, readU32, "\nThe file's compressed data is damaged", 0},
        {good, DataFileKind::Project, [](CArchive&) { return false; }, "\nThe file's records are damaged", 0},
        {good, DataFileKind::Project, readPastEnd, "\nThe file's records are damaged", 0},
    };
    // Each failure shows exactly one box: the fixed prefix, the path and the reason.
    for (auto& c : cases) {
        boxes.texts().clear();
        EXPECT_FALSE(ReadDataFile(c.path.string(), c.kind, c.records)) << c.path;
        EXPECT_EQ(errno, c.cause) << c.path;
        EXPECT_EQ(boxes.texts(),
                  std::vector<std::string>{"File could not be opened: " + c.path.string() + c.reason});
    }
    boxes.texts().clear();
    // A successful read shows no box.
    EXPECT_TRUE(ReadDataFile(good.string(), DataFileKind::Project, readU32));
    EXPECT_TRUE(boxes.texts().empty());

    // A file this user may not read; permissions do not stop root.
    if (geteuid() != 0) {
        // With every permission bit cleared the open fails with EACCES for a non-root user; the
        // box list was cleared before the successful read, which added nothing, so only this
        // failure's text is expected.
        fs::permissions(good, fs::perms::none, fs::perm_options::replace);
        EXPECT_FALSE(ReadDataFile(good.string(), DataFileKind::Project, readU32));
        EXPECT_EQ(boxes.texts(),
                  std::vector<std::string>{"File could not be opened: " + good.string() + Reason(EACCES)});
    }
}

TEST(DataFile, WhatIsNotARegularFileIsRefusedAtOnce) {
    // Projects, style.dat, gset.dat and the templates are all read here.
    TempFolder dir;
    // Fifo makes a named pipe; a plain open for reading blocks until a writer appears, so a read
    // that opened the pipe before checking its type would hang.
    Fifo fifo((dir.path() / "fifo.vumo").string());
    ASSERT_TRUE(fifo.ok());
    const std::string folder = (dir.path() / "folder.vumo").string();
    fs::create_directory(folder);
    const struct Case {
        std::string path, reason;
    } cases[] = {
        {fifo.path(), "\nNot a regular file"},
        {folder, Reason(EISDIR)},
        {"/dev/zero", "\nNot a regular file"},
    };
    MessageBoxRecorder boxes;
    for (const Case& c : cases) {
        bool read = true;
        std::string failure;
        // Each read runs inside fifo.ReadReturnsAtOnce, which must report true for every path, the
        // two that are not pipes included.
        EXPECT_TRUE(fifo.ReadReturnsAtOnce([&] {
            // TryReadDataFile gives the failure text through its last argument instead of showing
            // a box.
            read = TryReadDataFile(
                c.path, DataFileKind::Project, [](CArchive&) { return true; }, failure);
        })) << c.path;
        EXPECT_FALSE(read) << c.path;
        EXPECT_EQ(failure, "File could not be opened: " + c.path + c.reason);
    }
    // The Try form shows no box for any of the three.
    EXPECT_TRUE(boxes.texts().empty());
    // Shown with its reason.
    EXPECT_FALSE(ReadDataFile(fifo.path(), DataFileKind::Project, [](CArchive&) { return true; }));
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{"File could not be opened: " + fifo.path() + "\nNot a regular file"});
}

TEST(DataFile, AFailedSaveLeavesTheOldFileAsItWas) {
    TempFolder dir;
    const fs::path path = dir.path() / "style.dat";
    // Returns a record writer for the given version, so versions 1 and 2 give different file
    // contents.
    const auto version = [](uint32_t v) {
        return [v](CArchive& ar) {
            ar << uint32_t{0xA934B209u} << v;
            return true;
        };
    };
    ASSERT_TRUE(WriteDataFile(path.string(), DataFileKind::StyleLib, version(1)));
    const std::vector<uint8_t> old = ReadFile(path);
    MessageBoxRecorder boxes;

    // The record code fails.
    EXPECT_FALSE(WriteDataFile(path.string(), DataFileKind::StyleLib, [](CArchive& ar) {
        ar << uint32_t{0xA934B209u};
        return false;
    }));
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be saved: " + path.string()});

    // The presets writer's own text.
    boxes.texts().clear();
    const fs::path nowhere = dir.path() / "no-such-folder" / "gset.dat";
    // The optional last argument replaces the default prefix; the missing parent folder gives
    // ENOENT.
    EXPECT_FALSE(WriteDataFile(nowhere.string(), DataFileKind::GradientPresets, version(1),
                               "Gradient presets file could not be saved: "));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Gradient presets file could not be saved: " +
                                                      nowhere.string() + Reason(ENOENT)});

    // The folder cannot be written.
    boxes.texts().clear();
    std::string reason;
    {
        // The guard makes the folder unwritable for its scope; a user who can still write, such as
        // root, skips the rest. An immutable folder refuses with EPERM, a mode-restricted one with
        // EACCES.
        ReadOnlyFolder guard(dir.path());
        if (guard.Writable()) GTEST_SKIP() << "this user can write into any folder";
        reason = Reason(guard.immutable() ? EPERM : EACCES);
        EXPECT_FALSE(WriteDataFile(path.string(), DataFileKind::StyleLib, version(2)));
    }
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be saved: " + path.string() + reason});
    // After three failed saves only style.dat is in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(DataFile, ContentsOf4GiBAreRefusedAsTooLargeAndTheOldFileStays) {
    TempFolder dir;
    const fs::path path = dir.path() / "logo.vumo";
    ASSERT_TRUE(WriteDataFile(path.string(), DataFileKind::Project, [](CArchive& ar) {
        ar << uint32_t{14815};
        return true;
    }));
    const std::vector<uint8_t> old = ReadFile(path);
    // 4 GiB of address space that cannot be read: refused before a byte of
    // it is copied. The save runs in a child process, which the sanitizer
    // ends if the bytes are read.
    constexpr size_t k4GiB = size_t(1) << 32;
    // PROT_NONE makes any access fault; MAP_NORESERVE keeps the 4 GiB from being reserved against
    // swap, so the mapping succeeds without memory behind it.
    void* unreadable = mmap(nullptr, k4GiB, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(unreadable, MAP_FAILED);
    // The child prints each box text on its own line, and its exit code says whether the save
    // succeeded, so the parent checks both after it ends.
    ChildProcess save([&] {
        MessageBoxRecorder boxes;
        const bool saved = WriteDataFile(path.string(), DataFileKind::Project, [&](CArchive& ar) {
            ar << uint32_t{14815};
            // The 4-byte word plus 4 GiB − 4 from the mapping make exactly 2^32 bytes of records,
            // one more than a 4-byte raw length can hold (2^32 − 1), so the expected reason is
            // EFBIG.
            ar.Write(unreadable, k4GiB - 4);
            return true;
        });
        for (const std::string& text : boxes.texts())
            std::printf("%s\n", text.c_str());
        return saved ? 1 : 0;
    });
    int code = -1;
    // Waits up to 60 seconds; on timeout the child's output is printed to show how far it got.
    EXPECT_TRUE(save.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(60), code)) << save.output();
    munmap(unreadable, k4GiB);
    // Exit code 0 means the save returned false.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(save.output(), "File could not be saved: " + path.string() + Reason(EFBIG) + "\n");
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
