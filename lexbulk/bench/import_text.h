// The text the bulk benches import: word, pronunciation (none) and
// translation per entry, a line each, the words in random order (the same
// for the same count).
#pragma once

#include <random>
#include <string>

namespace lexbulk {

inline std::string GeneratedImportText(long count) {
    std::mt19937 random(42);
    std::string text;
    for (long i = 0; i < count; ++i) {
        std::string word;
        for (unsigned v = static_cast<unsigned>(random()); word.size() < 7; v /= 26) word += char('a' + v % 26);
        text += word + std::to_string(i) + "\r\n\r\nt" + std::to_string(i) + "\r\n";
    }
    return text;
}

}  // namespace lexbulk
