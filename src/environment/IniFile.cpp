/*
 * Reads one value from an INI-style file. readIniValue loads the whole file and turns it into
 * UTF-8 text: a UTF-8 byte-order mark is removed, and UTF-16 little-endian text is re-encoded
 * through fromUtf16 and appendUtf8. It then scans the lines, comparing section and key names
 * without regard to ASCII case. It returns the trimmed text after the first '=' of the first
 * matching key, or empty.
 */
#include "environment/IniFile.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <sstream>

namespace environment {
namespace {

// Picks a 1 to 4 byte form by range, e.g. 0xE9 is below 0x800 and becomes 0xC3 0xA9.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 of little-endian units, as Windows' own editors and WritePrivateProfileString may save
// the file, in UTF-8.
std::string fromUtf16(const std::string& bytes) {
    std::string out;
    // The condition stops at the last whole pair, so an odd trailing byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        // A high unit followed by a low one forms one code point, e.g. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const unsigned low = static_cast<unsigned char>(bytes[i + 2]) | static_cast<unsigned char>(bytes[i + 3])
                                                                                << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        appendUtf8(out, unit);
    }
    return out;
}

// The file's text in UTF-8, whichever byte-order mark it starts with.
std::string withoutByteOrderMark(const std::string& text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        return text.substr(3);
    }
    if (text.starts_with("\xFF\xFE")) {
        return fromUtf16(text.substr(2));
    }
    return text;
}

} // namespace

std::string readIniValue(const std::string& file, const std::string& section, const std::string& key) {
    std::string raw;
    if (!platform::readWholeFile(file, raw)) {
        // An unreadable file gives the same empty result as a missing section or key.
        return {};
    }
    const std::string text = withoutByteOrderMark(raw);
    const std::string wantedSection = platform::upperAscii(section);
    const std::string wantedKey = platform::upperAscii(key);
    std::istringstream lines(text);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        const std::string item = platform::trimmed(line);
        // Each header re-decides inSection, so a later section with the wanted name turns the
        // search on again.
        if (item.size() >= 2 && item.front() == '[' && item.back() == ']') {
            inSection = platform::upperAscii(platform::trimmed(item.substr(1, item.size() - 2))) == wantedSection;
            continue;
        }
        // The split is at the first '=', so a value may itself contain '='.
        const auto equals = item.find('=');
        if (inSection && equals != std::string::npos &&
            platform::upperAscii(platform::trimmed(item.substr(0, equals))) == wantedKey) {
            return platform::trimmed(item.substr(equals + 1));
        }
    }
    return {};
}

} // namespace environment
