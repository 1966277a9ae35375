/*
 * Implements the ini profile rules over a whole text file. Parse splits the text into Line records
 * that keep each line's exact bytes beside its kind, name and value. Lookup and CopyEntry answer
 * reads from those records, and SetKey edits them before WriteStrings joins every line's text back
 * into the file. All disk access goes through ReadWholeFile and WriteFileReplacing on the object's
 * file layer. After KeepContents, a shared Kept block holds the raw text and parsed lines from the
 * first read that finds the file whole or missing, and each successful write refreshes it; without
 * it, every call rereads the file.
 */
#include "core/keyboard/profile_file.h"

#include <cstdint>
#include <vector>

namespace lex::keyboard {
namespace {

// Blanks are the six ASCII whitespace characters plus the byte 0x1A; Trim and GetInt both use this
// set.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

// Strips blanks from both ends; a string of blanks only gives an empty string, since b then meets
// e.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Compares without regard to ASCII case by folding a-z to upper case (x - 32) on both sides; every
// other byte, including those above 127, must match exactly. "Run" equals "RUN", and strings of
// different lengths never match.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// One line of the file as the profile rules see it.
struct Line {
    // Joining every line's text rebuilds the file byte for byte; only the last line may lack a
    // terminator.
    std::string text;        // the line as stored, terminator included
    enum Kind { Blank, Section, Key } kind = Blank;
    // A section name is taken as written between the brackets, with its blanks kept; a key name is
    // trimmed.
    std::string name;        // section or key name
    // False for a key line without "=", which Lookup then answers with the fallback.
    bool hasValue = false;   // a key line with "="
    std::string value;       // blanks around it removed
};

// Builds a Blank line that carries raw text; SetKey uses it for the blank separator line and for a
// new header, whose kind it then sets.
Line TextLine(const std::string& text) {
    Line line;
    line.text = text;
    return line;
}

// Splits at each '\n' and keeps the terminator in text, so an unterminated last line stays as it
// is. For example, "lfHeight = -20\r\n" becomes a Key named lfHeight with value "-20".
std::vector<Line> Parse(const std::string& content) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        end = end == std::string::npos ? content.size() : end + 1;
        Line line;
        line.text = content.substr(pos, end - pos);
        pos = end;
        const std::string body = Trim(line.text);
        // Lines holding only blanks keep the Blank kind, and lookups and SetKey skip them.
        if (body.empty()) {
            lines.push_back(line);
            continue;
        }
        // A line that opens with '[' is a section only if some ']' follows. The name runs to the
        // last ']', so "[A]B]" is named "A]B", and anything after that bracket is dropped.
        if (body[0] == '[') {
            size_t close = body.rfind(']');
            if (close != std::string::npos) {
                line.kind = Line::Section;
                line.name = body.substr(1, close - 1);
                lines.push_back(line);
                continue;
            }
        }
        // Everything else, including a '[' with no ']', is a key line. The name is cut at the
        // first '=', so a value may itself contain '='.
        line.kind = Line::Key;
        size_t eq = body.find('=');
        if (eq == std::string::npos) {
            line.name = body;
        } else {
            line.name = Trim(body.substr(0, eq));
            line.hasValue = true;
            line.value = Trim(body.substr(eq + 1));
        }
        lines.push_back(line);
    }
    return lines;
}

// Index of the first section line named `section`, or lines.size().
size_t FindSection(const std::vector<Line>& lines, const std::string& section) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Section && SameName(lines[i].name, section)) return i;
    return lines.size();
}

// The value as a profile read copies it into a buffer of `size` bytes.
std::string CopyEntry(const std::string& value, int size) {
    // A zero or negative size copies nothing, as a buffer with no room for the terminator would.
    if (size <= 0) return std::string();
    std::string v = value;
    // Quotes are removed only when the same quote both opens and closes and there are at least two
    // characters, so a lone quote stays. The cut to size - 1 comes afterwards: "\"abcd\"" with
    // size 3 gives "ab".
    bool quoted = v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0];
    if (quoted) v = v.substr(1, v.size() - 2);
    if (v.size() > static_cast<size_t>(size - 1)) v.resize(static_cast<size_t>(size - 1));
    return v;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

int ProfileFile::GetInt(const std::string& section, const std::string& key, int fallback) {
    // Reads through GetString with an empty fallback and size 30, so at most 29 characters reach
    // the parser. Only an empty result returns fallback; a value that is present but has no digits
    // parses to 0.
    const std::string text = GetString(section, key, "", 30);
    if (text.empty()) return fallback;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Digits accumulate modulo 2^32, and a minus sign negates in unsigned arithmetic. "-20" gives
    // 0u - 20, which converts back to -20; values beyond 32 bits wrap around rather than saturate.
    uint32_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        n = n * 10u + static_cast<uint32_t>(text[i] - '0');
    if (negative) n = 0u - n;
    return static_cast<int>(static_cast<int32_t>(n));
}

// Makes one virtual GetString call per key, in order. TextProfileFile overrides this, and its
// GetString calls that override, so the two never call each other in a loop.
std::vector<std::string> ProfileFile::GetStrings(const std::string& section, const std::vector<std::string>& keys,
                                                 const std::string& fallback, int size) {
    std::vector<std::string> values;
    for (const std::string& key : keys) values.push_back(GetString(section, key, fallback, size));
    return values;
}

namespace {

// Searches only the first section of that name, from the line after its header up to the next
// header. When the section is absent, FindSection returns lines.size(), so the loop starts past
// the end and the fallback is returned. The first key of the name wins, and a key line without "="
// yields the fallback, still cut to size.
std::string Lookup(const std::vector<Line>& lines, const std::string& section, const std::string& key,
                   const std::string& fallback, int size) {
    const std::string wantKey = Trim(key);
    for (size_t i = FindSection(lines, Trim(section)) + 1; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Section) break;
        if (lines[i].kind == Line::Key && SameName(lines[i].name, wantKey))
            return CopyEntry(lines[i].hasValue ? lines[i].value : fallback, size);
    }
    return CopyEntry(fallback, size);
}

}  // namespace

// content is the raw text last read or written, which WriteStrings uses to choose line endings,
// and lines is its parse. read becomes true only after a whole or missing read, or after a write.
struct TextProfileFile::Kept {
    bool read = false;
    std::string content;
    std::vector<Line> lines;
};

// Creates the shared block once. Copies made after this call share it through the shared_ptr;
// copies made before it keep a null pointer and read from disk.
void TextProfileFile::KeepContents() {
    if (!kept_) kept_ = std::make_shared<Kept>();
}

// Routes through GetStrings, so one read serves the lookup and also fills the kept block.
std::string TextProfileFile::GetString(const std::string& section, const std::string& key,
                                       const std::string& fallback, int size) {
    return GetStrings(section, {key}, fallback, size)[0];
}

std::vector<std::string> TextProfileFile::GetStrings(const std::string& section, const std::vector<std::string>& keys,
                                                     const std::string& fallback, int size) {
    std::string content;
    std::vector<Line> read;
    const bool kept = kept_ && kept_->read;
    if (!kept) {
        const lex::ReadOutcome outcome = lex::ReadWholeFile(files_, path_, content);
        // Only a whole read is parsed. For a missing or unreadable file, read stays empty and
        // every key gets the fallback.
        if (outcome == lex::ReadOutcome::Whole) read = Parse(content);
        // Only a file read whole, or one that is not there, is kept: one that
        // cannot be read is tried again (and never written over).
        if (kept_ && (outcome == lex::ReadOutcome::Whole || outcome == lex::ReadOutcome::Missing)) {
            kept_->content.swap(content);
            kept_->lines.swap(read);
            kept_->read = true;
        }
    }
    // The swap above moved the parse into the kept block, so it must be read from there; otherwise
    // the local parse is used and dropped on return.
    const std::vector<Line>& lines = kept_ && kept_->read ? kept_->lines : read;
    std::vector<std::string> values;
    for (const std::string& key : keys) values.push_back(Lookup(lines, section, key, fallback, size));
    return values;
}

namespace {

// Rejects entries that would not read back as one key. A line break would split the line, '=' in a
// key would cut the name when the file is reread, and a key starting with '[' could parse as a
// header. The checks run on trimmed names, so names made only of blanks fail too.
bool Writable(const ProfileEntry& e) {
    const std::string section = Trim(e.Section), key = Trim(e.Key);
    return !section.empty() && !key.empty() && !HasLineBreak(e.Section) && !HasLineBreak(e.Key) &&
           !HasLineBreak(e.Value) && section.find(']') == std::string::npos && key.find('=') == std::string::npos &&
           key[0] != '[';
}

// Sets one key in `lines`; new lines end in `newline`.
void SetKey(std::vector<Line>& lines, const ProfileEntry& e, const std::string& newline) {
    const std::string wantSection = Trim(e.Section), wantKey = Trim(e.Key);
    // Appends the file's newline to a line that lacks one, such as an unterminated last line, so
    // that the next added line does not join it.
    auto terminate = [&](Line& line) {
        if (line.text.empty() || line.text.back() != '\n') line.text += newline;
    };
    Line entry;
    entry.kind = Line::Key;
    entry.name = wantKey;
    entry.hasValue = true;
    // Uses the trimmed key but the value unchanged, so " v " is written as is and reads back as
    // "v".
    entry.text = wantKey + "=" + e.Value + newline;

    const size_t s = FindSection(lines, wantSection);
    // When the section is absent, it goes at the end after a blank separator line, unless the file
    // is empty or already ends in a blank line.
    if (s == lines.size()) {
        if (!lines.empty()) {
            terminate(lines.back());
            if (lines.back().kind != Line::Blank) lines.push_back(TextLine(newline));
        }
        Line header = TextLine("[" + wantSection + "]" + newline);
        header.kind = Line::Section;
        header.name = wantSection;
        lines.push_back(header);
        lines.push_back(entry);
        return;
    }
    // last starts at the header, so a section with no lines, or only blank ones, takes the key
    // right after its header.
    size_t last = s;  // last non-blank line of the section
    for (size_t i = s + 1; i < lines.size() && lines[i].kind != Line::Section; ++i) {
        if (lines[i].kind == Line::Blank) continue;
        // Lines between two headers are Key or Blank, so a name match is a key line, with or
        // without "=". Its text is rebuilt from the stored trimmed name, "=" and the new value,
        // keeping the original terminator: "LfHeight = -20\r\n" set to -17 becomes
        // "LfHeight=-17\r\n".
        if (SameName(lines[i].name, wantKey)) {
            const std::string& was = lines[i].text;
            size_t body = was.size();
            while (body > 0 && (was[body - 1] == '\n' || was[body - 1] == '\r')) --body;
            const std::string end = was.substr(body);
            lines[i].text = lines[i].name + "=" + e.Value + end;
            lines[i].hasValue = true;
            return;
        }
        last = i;
    }
    // Inserting after the last non-blank line keeps any blank lines that separate this section
    // from the next one below the new key.
    terminate(lines[last]);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), entry);
}

}  // namespace

bool TextProfileFile::WriteString(const std::string& section, const std::string& key,
                                  const std::string& value) {
    // Writes as a batch of one, so it shares the checks and the single file write.
    return WriteStrings({{section, key, value}});
}

// Checks every entry before touching anything, so one rejected entry means nothing is written.
bool TextProfileFile::WriteStrings(const std::vector<ProfileEntry>& entries) {
    for (const ProfileEntry& e : entries)
        if (!Writable(e)) return false;
    std::string content;
    std::vector<Line> lines;
    // Edits a copy of the kept lines, so a failed write leaves the kept block as it was.
    if (kept_ && kept_->read) {
        content = kept_->content;
        lines = kept_->lines;
    } else {
        // A file that is there but cannot be read is not written over.
        const lex::ReadOutcome read = lex::ReadWholeFile(files_, path_, content);
        if (read != lex::ReadOutcome::Whole && read != lex::ReadOutcome::Missing) return false;
        lines = Parse(content);
    }
    // New lines end like the file's first line, CR LF when there is none.
    const std::string newline =
        (content.find('\n') != std::string::npos && content.find("\r\n") == std::string::npos) ? "\n"
                                                                                                : "\r\n";
    // Entries apply in order to the same lines, so a later entry sees sections added by an earlier
    // one, and for a repeated key the last value wins.
    for (const ProfileEntry& e : entries) SetKey(lines, e, newline);
    std::string out;
    for (const Line& line : lines) out += line.text;
    // The kept block is refreshed only after the file has been replaced, and its lines are
    // reparsed from out so that values and kinds match the new text.
    if (lex::WriteFileReplacing(files_, path_, out) != lex::WriteOutcome::Done) return false;
    if (kept_) {
        kept_->lines = Parse(out);
        kept_->content.swap(out);
        kept_->read = true;
    }
    return true;
}

}  // namespace lex::keyboard
