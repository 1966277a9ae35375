/*
 * Tests a text profile reader and writer that works through a file layer which counts open handles
 * and can be made to fail by file name. Each test writes raw bytes to the fixture's path, then
 * calls GetString, GetInt, WriteString or WriteStrings and checks the returned value or the bytes
 * on disk. Faults are injected by setting the layer's FailWritesTo, FailOpenOf or FailReplaceOf to
 * the file name "k.in_". After each call the tests check that no handle stays open and that no
 * temporary file is left beside the profile.
 */
#include <functional>

#include "keyboard_fixture.h"

namespace {

using keyboardtest::Bytes;

// Members are initialized in declaration order, so dir exists before path is built from it, and
// files and path both exist before ini is constructed from them. ini is made before its file
// exists, since each test writes the bytes afterwards.
class ProfileFileTest : public ::testing::Test {
protected:
    keyboardtest::KeyboardTempDir dir;
    keyboardtest::TrackingFileLayer files;
    std::string path = dir.Sub("k.in_");
    lex::keyboard::TextProfileFile ini{files, path};
};

// The bytes cover surrounding blanks, quotes, a line with no '=', a duplicate key, a second [RUN]
// section, a line ending in LF alone and a last line with no line break.
TEST_F(ProfileFileTest, ReadsAsTheProfileFunctions) {
    keyboardtest::WriteFileBytes(path,
                           "; comment\r\n"
                           "[RUN]\r\n"
                           "0_12_1=C:\\Prog\\calc.exe\r\n"
                           "  0_1_0  =   spaced value \t \r\n"
                           "quoted=\"q v\"\r\n"
                           "single='x'\r\n"
                           "lonequote=\"\r\n"
                           "mixed=\"a'\r\n"
                           "novalue\r\n"
                           "empty=\r\n"
                           "dup=first\r\n"
                           "dup=second\r\n"
                           "\r\n"
                           "[font]\r\n"
                           "lfHeight=-20\n"
                           "[RUN]\r\n"
                           "later=not seen\r\n"
                           "last=no newline");
    struct Case {
        const char* section;
        const char* key;
        int size;
        const char* expected;
    };
    // Quotes are stripped only when both ends match: "q v" and 'x' lose them, while a lone " or a
    // mixed "a' is returned as written. size bounds the result to size - 1 characters and applies
    // to the default too: size 5 gives "C:\P", and size 3 turns "def" into "de".
    const Case cases[] = {
        {"RUN", "0_12_1", 253, "C:\\Prog\\calc.exe"},
        {"run", "0_12_1", 253, "C:\\Prog\\calc.exe"},  // names without regard to case
        {"RUN", "0_1_0", 253, "spaced value"},
        {"RUN", "quoted", 253, "q v"},
        {"RUN", "single", 253, "x"},
        {"RUN", "lonequote", 253, "\""},
        {"RUN", "mixed", 253, "\"a'"},
        {"RUN", "novalue", 253, "def"},
        {"RUN", "empty", 253, ""},
        {"RUN", "dup", 253, "first"},
        {"RUN", "later", 253, "def"},  // only the first section of a name counts
        {"RUN", "missing", 253, "def"},
        {"FONT", "lfHeight", 253, "-20"},
        {"NONE", "0_12_1", 253, "def"},
        {"RUN", "last", 253, "def"},  // in the second [RUN]
        {"RUN", "0_12_1", 5, "C:\\P"},  // at most size - 1 characters
        {"RUN", "0_12_1", 1, ""},
        {"RUN", "missing", 3, "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(c.expected, ini.GetString(c.section, c.key, "def", c.size));
    }
    // Reads must leave no handle open, even after eighteen of them.
    EXPECT_EQ(0, files.OpenCount());
    // A file that does not exist reads as if every key were missing.
    lex::keyboard::TextProfileFile missing(files, dir.Sub("none.ini"));
    EXPECT_EQ("def", missing.GetString("RUN", "0_12_1", "def", 253));
}

// Leading digits are read with an optional sign: "12abc" gives 12, "abc" gives 0, and an empty or
// missing value gives the default 99. 4294967295 comes back as -1, and quotes are stripped before
// the number is read.
TEST_F(ProfileFileTest, ReadsNumbersAsTheProfileFunctions) {
    keyboardtest::WriteFileBytes(path,
                           "[FONT]\r\na=-13\r\nb= 700\r\nc=+5\r\nd=12abc\r\ne=abc\r\nf=\r\n"
                           "g=4294967295\r\nh=\"238\"\r\n");
    const std::pair<const char*, int> cases[] = {{"a", -13}, {"b", 700}, {"c", 5},  {"d", 12}, {"e", 0},
                                                 {"f", 99},  {"g", -1},  {"h", 238}, {"z", 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(c.second, ini.GetInt("FONT", c.first, 99));
    }
}

// An existing key is rewritten as key=value in the file's own spelling of the section and key,
// dropping the blanks around them. A new key goes after the last key of its section, before any
// blank line. A new section is appended after a blank line. The written line ends like the file's
// other lines.
TEST_F(ProfileFileTest, WritesChangeOnlyTheirLine) {
    struct Case {
        const char* name;
        Bytes before;  // "-" for no file
        const char* section;
        const char* key;
        const char* value;
        Bytes after;
    };
    const Bytes base = "[RUN]\r\n0_1_0=a.exe\r\n\r\n[FONT]\r\nlfHeight=-13\r\n";
    const Case cases[] = {
        {"in place", base, "RUN", "0_1_0", "b.exe", "[RUN]\r\n0_1_0=b.exe\r\n\r\n[FONT]\r\nlfHeight=-13\r\n"},
        {"in place, spelling kept", "[Run]\r\n  Key = old \r\nnext=1\r\n", "RUN", "KEY", "new",
         "[Run]\r\nKey=new\r\nnext=1\r\n"},
        {"new key at the end of its section", base, "run", "0_2_0", "c.exe",
         "[RUN]\r\n0_1_0=a.exe\r\n0_2_0=c.exe\r\n\r\n[FONT]\r\nlfHeight=-13\r\n"},
        {"new key in the last section", base, "FONT", "lfWidth", "0", base + "lfWidth=0\r\n"},
        {"new section", base, "NEW", "k", "v", base + "\r\n[NEW]\r\nk=v\r\n"},
        {"empty value", base, "RUN", "0_1_0", "", "[RUN]\r\n0_1_0=\r\n\r\n[FONT]\r\nlfHeight=-13\r\n"},
        {"no final line break", "[RUN]\r\n0_1_0=a.exe", "RUN", "0_2_0", "x",
         "[RUN]\r\n0_1_0=a.exe\r\n0_2_0=x\r\n"},
        {"lines ending in LF", "[RUN]\n0_1_0=a.exe\n", "RUN", "0_2_0", "x", "[RUN]\n0_1_0=a.exe\n0_2_0=x\n"},
        {"bare section header", "[RUN]", "RUN", "0_1_0", "a", "[RUN]\r\n0_1_0=a\r\n"},
        {"new file", "-", "RUN", "0_1_0", "a", "[RUN]\r\n0_1_0=a\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no file, so "new file" really has none and the other cases start
        // only from their own bytes.
        files.Remove(path);
        if (c.before != "-") keyboardtest::WriteFileBytes(path, c.before);
        ASSERT_TRUE(ini.WriteString(c.section, c.key, c.value));
        EXPECT_EQ(c.after, keyboardtest::ReadFileBytes(path));
        // The written value must read back through the same object.
        EXPECT_EQ(c.value, ini.GetString(c.section, c.key, "def", 253));
        EXPECT_EQ(0, files.OpenCount());
        EXPECT_FALSE(keyboardtest::FileExists(lex::TemporaryName(path)));
    }
}

// A value holding a line break, an empty key or an empty section is refused before anything is
// written.
TEST_F(ProfileFileTest, RefusedAndFailedWritesLeaveTheFile) {
    const Bytes base = "[RUN]\r\n0_1_0=a.exe\r\n";
    keyboardtest::WriteFileBytes(path, base);
    EXPECT_FALSE(ini.WriteString("RUN", "0_1_0", "two\r\nlines"));
    EXPECT_FALSE(ini.WriteString("RUN", "", "x"));
    EXPECT_FALSE(ini.WriteString("", "k", "x"));
    files.FailWritesTo = "k.in_";
    EXPECT_FALSE(ini.WriteString("RUN", "0_1_0", "b.exe"));
    // A file that is there but cannot be read is not replaced by one key.
    files.FailWritesTo.clear();
    // The file exists but cannot be opened, so the write must fail rather than create a file
    // holding only the new key.
    files.FailOpenOf = "k.in_";
    EXPECT_FALSE(ini.WriteString("RUN", "0_2_0", "c.exe"));
    EXPECT_EQ(base, keyboardtest::ReadFileBytes(path));
    EXPECT_EQ(0, files.OpenCount());
    EXPECT_FALSE(keyboardtest::FileExists(lex::TemporaryName(path)));
}

// Several keys go in one write: the file ends as after one write of each in
// turn, or, when one of them cannot be written, stays as it was.
TEST_F(ProfileFileTest, SeveralKeysAreWrittenAllOrNone) {
    const Bytes base = "[RUN]\r\n0_1_0=a.exe\r\n\r\n[FONT]\r\nlfHeight=-13\r\n";
    // Names differ only in case ("NEW"/"new", "k"/"K"), so later entries must land in the same
    // section and overwrite the earlier key, just as separate writes would.
    const std::vector<lex::keyboard::ProfileEntry> entries = {
        {"RUN", "0_1_0", "b.exe"}, {"NEW", "k", "v"}, {"new", "k2", ""}, {"run", "0_2_0", "c.exe"},
        {"NEW", "K", "w"},         {"FONT", "lfWidth", "0"},
    };
    const std::string oneByOne = dir.Sub("one by one.ini");
    keyboardtest::WriteFileBytes(oneByOne, base);
    lex::keyboard::TextProfileFile each(files, oneByOne);
    for (const auto& e : entries) ASSERT_TRUE(each.WriteString(e.Section, e.Key, e.Value));
    keyboardtest::WriteFileBytes(path, base);
    // The change count is taken here so that only the batch write's own changes are counted.
    const int changes = files.Changes;
    ASSERT_TRUE(ini.WriteStrings(entries));
    EXPECT_EQ(keyboardtest::ReadFileBytes(oneByOne), keyboardtest::ReadFileBytes(path));
    EXPECT_EQ(3, files.Changes - changes);  // the temporary file made, written, put in place

    // The last case injects no fault: its second value is refused, so the first entry must not
    // reach the file either.
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::vector<lex::keyboard::ProfileEntry> entries;
    } cases[] = {
        {"a full disk (writes cut short)", [&] { files.FailWritesTo = "k.in_"; }, entries},
        {"the new file not put in place", [&] { files.FailReplaceOf = "k.in_"; }, entries},
        {"a line break in the last value", [] {}, {{"RUN", "0_1_0", "x"}, {"RUN", "0_3_0", "two\r\nlines"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keyboardtest::WriteFileBytes(path, base);
        c.fault();
        EXPECT_FALSE(ini.WriteStrings(c.entries));
        // Faults are cleared before the next case, which writes its own bytes to the same path.
        files.FailWritesTo.clear();
        files.FailReplaceOf.clear();
        EXPECT_EQ(base, keyboardtest::ReadFileBytes(path));
        EXPECT_EQ(0, files.OpenCount());
        EXPECT_FALSE(keyboardtest::FileExists(lex::TemporaryName(path)));
    }
}

}  // namespace
