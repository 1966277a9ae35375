/*
 * Reads and writes ini settings through the Windows private-profile functions. SectionName and
 * KeyName fill printf-style templates with two integers to get the names, which ReadText, ReadInt
 * and WriteText then pass on. FullPath puts a bare file name in the Windows directory.
 */
#include "ini_file.h"

#include <windows.h>

#include <cstdio>

namespace lex {
namespace ini {

namespace {
// Used when ReadText is given a bufferSize of zero or less.
constexpr DWORD kDefaultBufferSize = 255;

std::string Format(const char* format, int a, int b) {
    // snprintf cuts longer results to 127 characters plus the terminator.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}
}  // namespace

std::string SectionName(const char* section, SettingArgs args, int a, int b) {
    if (args != SettingArgs::FontTypeSlot) return section;
    // a picks the letter: 0 gives 'O', 1 gives 'T', any other value 'V'. The template takes that
    // char, then b as an int, e.g. "Font%c%d" with a=1, b=2 gives "FontT2".
    const char letter = a == 0 ? 'O' : a == 1 ? 'T' : 'V';
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, section, letter, b);
    return buffer;
}

std::string KeyName(const char* key, SettingArgs args, int a, int b) {
    // Other kinds return the key template unchanged.
    if (args == SettingArgs::Index || args == SettingArgs::PairDirection) return Format(key, a, b);
    return key;
}

std::string ReadText(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& defaultText, int bufferSize) {
    const DWORD size = bufferSize > 0 ? static_cast<DWORD>(bufferSize) : kDefaultBufferSize;
    std::string buffer(size, '\0');
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultText.c_str(), &buffer[0],
                                                  size, file.c_str());
    // The length excludes the terminator; the resize drops the unused zeros, and the min keeps it
    // within the buffer if the length ever reaches size.
    buffer.resize(length < size ? length : size - 1);
    return buffer;
}

int ReadInt(const std::string& file, const std::string& section, const std::string& key, int defaultValue) {
    return static_cast<int>(GetPrivateProfileIntA(section.c_str(), key.c_str(), defaultValue, file.c_str()));
}

bool WriteText(const std::string& file, const std::string& section, const std::string& key,
               const std::string& value) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != FALSE;
}

std::string FullPath(const std::string& file) {
    // A slash or backslash anywhere means a path is given, and it is used as is.
    if (file.find_first_of("\\/") != std::string::npos) return file;
    char folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    // Zero means the call failed and MAX_PATH or more means the buffer was too small; both fall
    // back to the bare name.
    if (length == 0 || length >= MAX_PATH) return file;
    std::string path(folder, length);
    // The separator is added only when missing, as for a root directory.
    if (path.back() != '\\') path += '\\';
    return path + file;
}

}  // namespace ini
}  // namespace lex
