// PACK archives made by our writer: lookup rules, the three loaders, the
// fatal faults of opening and the damaged entries that fail alone.
#include "base/core/pack_archive.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_format.hpp"
#include "base/core/pack_writer.hpp"
#include "base/sys/application.hpp"
#include "tests/support/debug_capture.hpp"
#include "tests/support/harness.hpp"

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes carry no terminator, so they compare equal to what Load returns for an entry added
// with the text's plain length.
Bytes Text(const std::string& text)
{
  return Bytes(text.begin(), text.end());
}

// The seed fixes the sequence, so each run gets the same bytes. Noise stands for data that packing
// does not shrink: sPackStorage::Best is expected to keep it stored.
Bytes Noise(size_t size, uint32_t seed)
{
  std::mt19937 random(seed);
  Bytes data(size);
  for (uint8_t& byte : data)
    byte = uint8_t(random());
  return data;
}

// The pattern is 17 characters long, counting the space at its end, so `i % 17` never reaches the
// literal's terminator. The short period makes the data pack well.
Bytes Repetitive(size_t size)
{
  Bytes data(size);
  for (size_t i = 0; i < size; i++)
    data[i] = uint8_t("gate slalom snow "[i % 17]);
  return data;
}

// Open archives are state of the whole process, so the fixture closes them on both sides of each
// test. The tests rely on this when they expect their first archive in slot 0.
class PackArchive : public testing::Test {
protected:
  void SetUp() override
  {
    ClosePackFiles();
    dir_ = TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { ClosePackFiles(); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Writes an archive image and returns its path.
  std::string WriteImage(const std::string& name, const Bytes& image) const
  {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before its path is returned. An existing file is truncated, which lets a
    // test write the same name repeatedly.
    std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    return Path(name);
  }
  std::string WriteArchive(const std::string& name, const sPackWriter& writer) const
  {
    Bytes image;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns a string.
    EXPECT_TRUE(writer.Build(image));
    return WriteImage(name, image);
  }

  // Loads through LoadPackFile; empty with `found` false when it fails.
  static Bytes Load(const char* name, bool& found)
  {
    int size = -1;
    void* data = LoadPackFile(name, &size);
    found = data != nullptr;
    if (!data)
      return {};
    Bytes bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    sFreeMem(data);
    return bytes;
  }

  std::string dir_;
};

// Writes a 32-bit word into an image.
void Patch(Bytes& image, size_t at, uint32_t value)
{
  // memcpy works at any alignment. Nothing checks the range, so `at + 4` must not pass the end of
  // the image.
  std::memcpy(image.data() + at, &value, 4);
}

// Byte offset of a directory entry; the entries follow the header without gaps. As the tests below
// use it, an entry starts with four 32-bit words: stored size at 0, unpacked size at 4, data
// offset at 8 and name offset at 12.
constexpr size_t Entry(int index)
{
  return sPackFormat::kHeaderSize + sPackFormat::kEntrySize * size_t(index);
}

TEST_F(PackArchive, EveryStorageRoundTrips)
{
  const Bytes files[] = {{}, Text("x"), Text("plain text\n"), Repetitive(100000), Noise(5000, 1)};
  const sPackStorage storages[] = {sPackStorage::Stored, sPackStorage::LZ, sPackStorage::Range, sPackStorage::Best};
  sPackWriter writer;
  // The order of the Add calls fixes the entry index as s * 5 + f, which the type checks below
  // depend on: storage 2 with file 3 is entry 13.
  for (int s = 0; s < 4; s++)
    for (int f = 0; f < 5; f++)
      writer.Add(("dir/" + std::to_string(s) + "/" + std::to_string(f)).c_str(), files[f].data(), files[f].size(), storages[s]);
  OpenPackFile(WriteArchive("all.pak", writer).c_str());
  ASSERT_EQ(PackEntryCount(0), 20);
  for (int s = 0; s < 4; s++) {
    for (int f = 0; f < 5; f++) {
      std::string name = "dir/" + std::to_string(s) + "/" + std::to_string(f);
      bool found;
      EXPECT_EQ(Load(name.c_str(), found), files[f]) << name;
      EXPECT_TRUE(found) << name;
    }
  }
  // The types chosen: an empty file is always stored; 'best' packs the
  // repetitive file and stores the noise.
  PackEntryInfo info;
  // Rows follow `storages` and columns follow `files`. In the last row only the 100000 repetitive
  // bytes become 'k'; the one-byte and the short text files stay stored like the noise.
  const char expected[4][5] = {{'0', '0', '0', '0', '0'}, {'0', 'b', 'b', 'b', 'b'}, {'0', 'k', 'k', 'k', 'k'}, {'0', '0', '0', 'k', '0'}};
  for (int s = 0; s < 4; s++) {
    for (int f = 0; f < 5; f++) {
      ASSERT_TRUE(GetPackEntryInfo(0, s * 5 + f, info));
      EXPECT_EQ(info.type, expected[s][f]) << s << " " << f;
    }
  }
  // Entry 9 is the noise added as LZ. Its type is 'b' although its stored size equals its unpacked
  // size, so equal sizes do not imply type '0'.
  ASSERT_TRUE(GetPackEntryInfo(0, 1 * 5 + 4, info));
  EXPECT_EQ(info.storedSize, 5000u) << "noise under 'b' is kept as it is";
}

TEST_F(PackArchive, NamesMatchWithoutCaseButWithSlashes)
{
  sPackWriter writer;
  writer.Add("gfx/skier/a.txt", "A", 1);
  writer.Add("x[y", "B", 1);
  OpenPackFile(WriteArchive("names.pak", writer).c_str());
  DebugCapture debug;
  struct Case {
    const char* name;
    bool found;
  };
  // '[' and '{' differ only in bit 0x20, just like 'X' and 'x'. A fold that changed that bit in
  // any character would wrongly match "x{y" with "x[y". The last two names are one character too
  // short and one too long, so neither a prefix nor a longer name may match.
  const Case cases[] = {
      {"gfx/skier/a.txt", true}, {"GFX/Skier/A.TXT", true}, {"gfx\\skier\\a.txt", false},
      {"X[Y", true}, {"x{y", false},  // only letters fold
      {"gfx/skier/a.tx", false}, {"gfx/skier/a.txtx", false},
  };
  // This loop has to come before the PackFileExists loop, which writes messages for missing names
  // and would spoil the check for empty output.
  for (const Case& c : cases)
    EXPECT_EQ(PackFileHolds(c.name), c.found) << c.name;
  EXPECT_EQ(debug.Text(), "") << "the quiet probe says nothing";
  for (const Case& c : cases)
    EXPECT_EQ(PackFileExists(c.name), c.found) << c.name;
  EXPECT_TRUE(debug.Saw("file <"));
  EXPECT_TRUE(debug.Saw("not found!"));
  EXPECT_EQ(LoadPackFile("missing"), nullptr);
  EXPECT_EQ(LoadPackText("missing"), nullptr);
  EXPECT_EQ(LoadPackUnicodeText("missing"), nullptr);
}

TEST_F(PackArchive, FirstArchiveAndFirstEntryWin)
{
  sPackWriter first, second;
  first.Add("shared.txt", "first", 5);
  first.Add("twice.txt", "one", 3);
  first.Add("TWICE.TXT", "two", 3);
  second.Add("shared.txt", "second", 6);
  second.Add("only.txt", "only", 4);
  // The opening order decides the slots: first.pak gets 0 and second.pak gets 1. Swapped,
  // "shared.txt" would load as "second".
  OpenPackFile(WriteArchive("first.pak", first).c_str());
  OpenPackFile(WriteArchive("second.pak", second).c_str());
  bool found;
  EXPECT_EQ(Load("shared.txt", found), Text("first"));
  EXPECT_EQ(Load("twice.txt", found), Text("one"));
  EXPECT_EQ(Load("only.txt", found), Text("only"));
  int slot, entry;
  ASSERT_TRUE(FindPackEntry("Twice.txt", &slot, &entry));
  EXPECT_EQ(slot, 0);
  // Entries 1 and 2 have the same name apart from case, and the lower index is returned.
  EXPECT_EQ(entry, 1);
}

TEST_F(PackArchive, EqualFilesShareOneBlock)
{
  sPackWriter writer;
  Bytes level = Repetitive(3000);
  writer.Add("a.mnt", level.data(), level.size());
  writer.Add("b.mnt", level.data(), level.size());
  // The same bytes again with another storage: sharing a block needs equal content and an equal
  // way of storing it.
  writer.Add("c.mnt", level.data(), level.size(), sPackStorage::Stored);
  OpenPackFile(WriteArchive("share.pak", writer).c_str());
  PackEntryInfo a, b, c;
  ASSERT_TRUE(GetPackEntryInfo(0, 0, a) && GetPackEntryInfo(0, 1, b) && GetPackEntryInfo(0, 2, c));
  EXPECT_EQ(a.dataOffset, b.dataOffset);
  EXPECT_NE(a.dataOffset, c.dataOffset) << "stored another way";
  bool found;
  EXPECT_EQ(Load("b.mnt", found), level);
}

TEST_F(PackArchive, FilesPackedTogetherMakeTheArchiveOfSingleAdds)
{
  std::vector<sPackWriter::File> files;
  // Files 0, 3, 6 and 9 are identical, so both ways of adding meet duplicates. The others differ
  // in seed and size: file 1 has 597 bytes, file 2 has 694.
  for (int i = 0; i < 12; i++)
    files.emplace_back("f" + std::to_string(i), i % 3 ? Noise(500 + 97 * i, i) : Repetitive(4000));
  files.emplace_back("empty", Bytes());
  sPackWriter single, together;
  for (const auto& [name, bytes] : files)
    single.Add(name.c_str(), bytes.data(), bytes.size());
  together.AddAll(files);
  Bytes a, b;
  ASSERT_TRUE(single.Build(a) && together.Build(b));
  // The images are compared byte for byte, so AddAll must keep the order of the files, the storage
  // choices and the block sharing that single Add calls produce.
  EXPECT_EQ(a, b) << "the repeated file shares one block either way";
}

TEST_F(PackArchive, TextLoadersEndWithZeros)
{
  // The escape ends after FEFF because 'S' is no hex digit. The string has four units, and Add is
  // given its size in bytes, 8.
  const std::u16string unicode = u"\xFEFFSki";
  sPackWriter writer;
  writer.Add("empty", "", 0);
  writer.Add("text.txt", "abc", 3);
  writer.Add("bom.txt", unicode.data(), unicode.size() * 2);
  writer.Add("nobom.txt", u"Ski", 6);
  // The literal is split because 'A' is a hex digit and would otherwise become part of the \xFE
  // escape. The entry is the three bytes FF FE 41.
  writer.Add("odd.txt", "\xFF\xFE" "A", 3);
  OpenPackFile(WriteArchive("text.pak", writer).c_str());

  int size = -1;
  void* empty = LoadPackFile("empty", &size);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(size, 0);
  sFreeMem(empty);
  char* emptyText = LoadPackText("empty");
  ASSERT_NE(emptyText, nullptr);
  // No content plus two zero bytes makes a block of 2. The OR below is zero only if both bytes
  // are.
  EXPECT_EQ(sGetMemSize(emptyText), 2u);
  EXPECT_EQ(emptyText[0] | emptyText[1], 0);
  sFreeMem(emptyText);
  char16_t* emptyUnicode = LoadPackUnicodeText("empty");
  ASSERT_NE(emptyUnicode, nullptr);
  EXPECT_EQ(emptyUnicode[0], 0);
  sFreeMem(emptyUnicode);

  char* text = LoadPackText("text.txt");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "abc");
  sFreeMem(text);
  char16_t* ski = LoadPackUnicodeText("bom.txt");
  ASSERT_NE(ski, nullptr);
  EXPECT_EQ(std::u16string(ski), u"Ski");
  sFreeMem(ski);
  char16_t* ki = LoadPackUnicodeText("nobom.txt");
  ASSERT_NE(ki, nullptr);
  EXPECT_EQ(std::u16string(ki), u"ki") << "the first unit goes, mark or not";
  sFreeMem(ki);

  // Three bytes: the block still ends with a whole zero unit.
  char16_t* odd = LoadPackUnicodeText("odd.txt");
  ASSERT_NE(odd, nullptr);
  EXPECT_GE(sGetMemSize(odd), 6u);
  EXPECT_EQ(odd[0], u'A');
  EXPECT_EQ(odd[1], 0);
  sFreeMem(odd);
}

TEST_F(PackArchive, CallerBuffersAreNeverOverrun)
{
  sPackWriter writer;
  Bytes data = Repetitive(64);
  writer.Add("obs", data.data(), data.size(), sPackStorage::Range);
  OpenPackFile(WriteArchive("buffer.pak", writer).c_str());
  // The buffer is 16 bytes longer than the entry, so a write past the limit of 64 shows up in the
  // 0xAA fill instead of damaging the stack.
  uint8_t buffer[80];
  std::memset(buffer, 0xAA, sizeof buffer);
  int size = -1;
  EXPECT_EQ(LoadPackFile("obs", &size, buffer, 64), buffer);
  EXPECT_EQ(size, 64);
  EXPECT_EQ(std::memcmp(buffer, data.data(), 64), 0);
  EXPECT_EQ(buffer[64], 0xAA);
  // The fill is renewed so that any byte written by the refused load would show. The limit of 63
  // is one byte short of the entry, and `size` must keep its -1 on failure.
  std::memset(buffer, 0xAA, sizeof buffer);
  DebugCapture debug;
  size = -1;
  EXPECT_EQ(LoadPackFile("obs", &size, buffer, 63), nullptr);
  EXPECT_EQ(size, -1);
  EXPECT_EQ(buffer[0], 0xAA) << "an entry larger than the buffer is not read";
  EXPECT_TRUE(debug.Saw("error reading <"));
}

TEST_F(PackArchive, OpeningFaultsAreFatal)
{
  sPackWriter writer;
  writer.Add("a", "data", 4);
  Bytes good;
  ASSERT_TRUE(writer.Build(good));
  struct Case {
    const char* what;
    Bytes image;
    const char* fatal;
  };
  // Each case starts from a fresh copy of the good image, so just one header word is wrong at a
  // time.
  auto with = [&](size_t at, uint32_t value) {
    Bytes image = good;
    Patch(image, at, value);
    return image;
  };
  // The patched header words are the magic at 0, the version at 4, the entry count at 8 and the
  // directory size at 12. The huge count times the entry size does not fit in 32 bits, so a bounds
  // check done in 32 bits could wrap and let it through.
  const Case cases[] = {
      {"short file", Bytes(good.begin(), good.begin() + 10), "not a packfile"},
      {"wrong magic", with(0, 0x4B434151), "not a packfile"},
      {"version 1", with(4, 1), "wrong packfile version"},
      {"directory past the end", with(12, uint32_t(good.size() + 1)), "could not read packfile directory"},
      {"directory smaller than its header", with(12, 8), "could not read packfile directory"},
      {"more entries than the directory holds", with(8, 2), "could not read packfile directory"},
      {"a huge entry count", with(8, 0x7FFFFFFF), "could not read packfile directory"},
  };
  for (const Case& c : cases) {
    std::string path = WriteImage("bad.pak", c.image);
    EXPECT_FATAL(OpenPackFile(path.c_str()), std::string(c.fatal) + " (" + path + ")");
    EXPECT_EQ(PackEntryCount(0), 0) << c.what << ": the slot stays free";
  }
  DebugCapture debug;
  EXPECT_FATAL(OpenPackFile(Path("missing.pak").c_str()), "could not read packfile");
  EXPECT_TRUE(debug.Saw("*** opening file for read "));
  EXPECT_TRUE(debug.Saw(" open Failed"));

  // A negative count means no entries.
  OpenPackFile(WriteImage("none.pak", with(8, uint32_t(-5))).c_str());
  EXPECT_EQ(PackEntryCount(0), 0);
  EXPECT_FALSE(PackFileExists("a"));
}

TEST_F(PackArchive, SeventeenthArchiveIsFatal)
{
  sPackWriter writer;
  writer.Add("a", "data", 4);
  std::string path = WriteArchive("one.pak", writer);
  // Opening the same path again takes another slot each time, so one file is enough to fill all
  // 16.
  for (int i = 0; i < 16; i++)
    OpenPackFile(path.c_str());
  EXPECT_FATAL(OpenPackFile(path.c_str()), "to many pakfiles");
  ClosePackFiles();
  OpenPackFile(path.c_str());
  EXPECT_TRUE(PackFileExists("a"));
}

TEST_F(PackArchive, DamagedEntriesFailAlone)
{
  Bytes packed = Repetitive(4000);
  sPackWriter writer;
  // The numbers at the right are the entry indices, set by the order of the Add calls; Entry() and
  // field() below use them, so a new entry belongs at the end of the numbering or every later
  // index shifts.
  writer.Add("good", "fine", 4);                                          // 0
  writer.Add("name outside", "x", 1);                                     // 1
  writer.Add("name unended", "x", 1);                                     // 2
  writer.Add("data past end", "x", 1);                                    // 3
  writer.Add("lz past end", packed.data(), packed.size(), sPackStorage::LZ);     // 4
  writer.Add("unknown type", "x", 1);                                     // 5
  writer.Add("lz damaged", packed.data(), packed.size(), sPackStorage::LZ);      // 6
  writer.Add("k larger", packed.data(), packed.size(), sPackStorage::Range);     // 7
  writer.Add("k smaller", packed.data(), packed.size(), sPackStorage::Range);    // 8
  writer.Add("k damaged", Noise(3000, 2).data(), 3000, sPackStorage::Range);     // 9
  writer.Add("huge", packed.data(), packed.size(), sPackStorage::Range);         // 10
  writer.Add("zzz", "x", 1);                                              // 11, the last name
  Bytes image;
  ASSERT_TRUE(writer.Build(image));
  uint32_t directorySize;
  std::memcpy(&directorySize, image.data() + 12, 4);
  // Reads word 0 to 3 of an entry from the image as it is now, so a word that was already patched
  // gives its new value.
  auto field = [&](int entry, int word) -> uint32_t {
    uint32_t value;
    std::memcpy(&value, image.data() + Entry(entry) + 4 * size_t(word), 4);
    return value;
  };
  // An offset equal to the directory size is the first byte past the directory, so the entry is
  // left without a name.
  Patch(image, Entry(1) + 12, directorySize);
  // The last name's terminator is the directory's last byte: without it the
  // name runs to the end of the directory.
  Patch(image, Entry(2) + 12, field(11, 3));
  image[directorySize - 1] = 'z';
  Patch(image, Entry(3) + 8, uint32_t(image.size()));
  // The stored size is made to end one byte past the file: with data at 1000 in an image of 5000
  // bytes it would be 4001.
  Patch(image, Entry(4) + 0, uint32_t(image.size()) - field(4, 2) + 1);
  image[Entry(5) + sPackFormat::kTypeOffset] = 'x';
  // Entry 4 holds the same bytes packed the same way and may share this block. That does no harm,
  // as entry 4 is expected to fail too.
  image[field(6, 2)] = 0x01;  // a copy before any output
  // Entries 7, 8 and 10 have equal content and may share a block, so they are damaged in their own
  // directory words, not in the data. The stream yields 4000 bytes; a claim of one more or one
  // less must both be refused.
  Patch(image, Entry(7) + 4, 4001);
  Patch(image, Entry(8) + 4, 3999);
  Patch(image, Entry(9) + 0, field(9, 0) / 2);  // the stream cut short
  // As a 32-bit number this wraps when terminator bytes are added: 0xFFFFFFFF + 2 is 1. The load
  // has to fail rather than work with a tiny block.
  Patch(image, Entry(10) + 4, 0xFFFFFFFF);
  OpenPackFile(WriteImage("damaged.pak", image).c_str());

  DebugCapture debug;
  bool found;
  EXPECT_FALSE(PackFileExists("name outside"));
  EXPECT_FALSE(PackFileExists("name unended"));
  // These names are intact, so the lookup finds them; the damage shows only when the data is
  // loaded.
  for (const char* name : {"data past end", "lz past end", "unknown type", "lz damaged", "k larger", "k smaller", "k damaged", "huge"}) {
    EXPECT_TRUE(PackFileExists(name)) << name;
    Load(name, found);
    EXPECT_FALSE(found) << name;
    EXPECT_EQ(LoadPackText(name), nullptr) << name;
    EXPECT_EQ(LoadPackUnicodeText(name), nullptr) << name;
  }
  EXPECT_TRUE(debug.Saw("error reading <"));
  EXPECT_TRUE(debug.Saw("unknown pack format"));
  EXPECT_EQ(Load("good", found), Text("fine"));
  PackEntryInfo info;
  ASSERT_TRUE(GetPackEntryInfo(0, 7, info));
  EXPECT_EQ(info.unpackedSize, 4001u) << "the directory is never written";
  ASSERT_TRUE(GetPackEntryInfo(0, 1, info));
  EXPECT_EQ(info.name, nullptr);
}

}  // namespace
