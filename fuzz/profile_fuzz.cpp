// The profile functions on a real file in a Windows directory of the
// harness's own. The input's first field (up to a NUL) is the file; every
// further field is one call: its first byte says which, and the rest holds
// its arguments separated by 0x1F:
//   r SECTION KEY SIZE   GetPrivateProfileString (SIZE: the first byte)
//   i SECTION KEY        GetPrivateProfileInt
//   l SECTION SIZE       GetPrivateProfileString with a NULL key
//   w SECTION KEY VALUE  WritePrivateProfileString
//   d SECTION KEY        WritePrivateProfileString with a NULL value
//   s SECTION            WritePrivateProfileString with a NULL key
// What must hold: the document gives back every byte of the file; a string
// read is cut to the buffer and counted right; an integer is the number
// the value begins with; what a write accepted reads back, and a key it
// did not name reads as before; a deleted key or section reads as missing.
#include "fuzz_input.h"

#include "core/config.h"
#include "core/faults.h"
#include "profile/ini_document.h"
#include "text/ansi.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using win16::profile::IniDocument;

constexpr size_t max_file = 64 * 1024;
constexpr const char* file_name = "control.ini";
constexpr const char* missing = "\x7f<missing>";

const std::string& windows_directory() {
    static const fuzz::ScratchFolder folder("fuzz-profile");
    static const std::string& path = []() -> const std::string& {
        win16::config().windir = folder.path();
        win16::faults::set("");
        return folder.path();
    }();
    return path;
}

std::string read_string(const std::string& section, const std::string& key, INT size) {
    std::vector<char> buffer(static_cast<size_t>(size), '#');
    INT count = GetPrivateProfileString(section.c_str(), key.c_str(), missing, buffer.data(), size,
                                        file_name);
    FUZZ_REQUIRE(count >= 0 && count < size);
    FUZZ_REQUIRE(buffer[static_cast<size_t>(count)] == '\0');
    FUZZ_REQUIRE(std::strlen(buffer.data()) == static_cast<size_t>(count));
    return std::string(buffer.data(), static_cast<size_t>(count));
}

// Whole, whatever its length (a value has no line break, so a file line bounds it).
std::string read_whole(const std::string& section, const std::string& key) {
    return read_string(section, key, 32767);
}

bool same_name(const std::string& a, const std::string& b) {
    return win16::text::compare_no_case(IniDocument::trim(a), IniDocument::trim(b)) == 0;
}

// GetPrivateProfileInt's reading: blanks, a minus, digits, 16 bits.
UINT number_in(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = at < text.size() && text[at] == '-';
    at += negative ? 1 : 0;
    uint32_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = (value * 10 + static_cast<uint32_t>(text[at] - '0')) & 0xFFFF;
    return static_cast<UINT>(negative ? (0x10000 - value) & 0xFFFF : value);
}

void check_list(const std::string& section, INT size) {
    std::vector<char> buffer(static_cast<size_t>(size) + 2, '#');
    INT count =
        GetPrivateProfileString(section.c_str(), nullptr, "", buffer.data(), size, file_name);
    FUZZ_REQUIRE(count >= 0 && count < size);
    // Two NULs end the list inside the buffer (one when it holds a single
    // byte): the last name's and the list's, or after a cut the two at its end.
    auto at = [&](INT i) { return buffer[static_cast<size_t>(i)]; };
    FUZZ_REQUIRE(at(count) == '\0');
    if (count == 0 && size > 1)
        FUZZ_REQUIRE(at(1) == '\0');
    if (count > 0)
        FUZZ_REQUIRE(at(count - 1) == '\0' || (count + 1 < size && at(count + 1) == '\0'));
}

void run_call(std::string_view field, std::string& probe_section, std::string& probe_key) {
    if (field.empty())
        return;
    char op = field.front();
    fuzz::Fields args(reinterpret_cast<const uint8_t*>(field.data()) + 1, field.size() - 1, '\x1f');
    std::string section(args.next()), key(args.next()), third(args.next());
    INT size = third.empty() ? 16 : static_cast<INT>(static_cast<unsigned char>(third[0]) + 1);
    switch (op) {
    case 'r': read_string(section, key, size); break;
    case 'i': {
        std::string text = read_whole(section, key);
        UINT got = GetPrivateProfileInt(section.c_str(), key.c_str(), 77, file_name);
        FUZZ_REQUIRE(got == (text == missing ? 77u : number_in(text)));
        break;
    }
    case 'l': check_list(section, static_cast<INT>(key.empty() ? 64 : key.size())); break;
    case 'w': {
        std::string before = read_whole(probe_section, probe_key);
        if (WritePrivateProfileString(section.c_str(), key.c_str(), third.c_str(), file_name)) {
            // (read_whole takes the most a buffer can: 32766 bytes.)
            FUZZ_REQUIRE(read_whole(section, key) ==
                         std::string_view(third.c_str()).substr(0, 32766));
            if (!same_name(section, probe_section) || !same_name(key, probe_key))
                FUZZ_REQUIRE(read_whole(probe_section, probe_key) == before);
        }
        probe_section = section;
        probe_key = key;
        break;
    }
    case 'd':
        if (WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, file_name))
            FUZZ_REQUIRE(read_whole(section, key) == missing);
        break;
    case 's':
        if (WritePrivateProfileString(section.c_str(), nullptr, nullptr, file_name))
            FUZZ_REQUIRE(read_whole(section, probe_key) == missing);
        break;
    default: break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = windows_directory();
    fuzz::Fields fields(data, size, '\0');
    std::string_view file = fields.next();
    if (file.size() > max_file)
        return 0;

    // Every byte of the file comes back from the document, changed or not.
    IniDocument document(file);
    FUZZ_REQUIRE(document.serialise() == file);

    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/" + file_name, std::ios::binary) << file;
    std::string probe_section = "ScreenSaver", probe_key = "Password";
    for (int calls = 0; !fields.done() && calls < 64; ++calls)
        run_call(fields.next(), probe_section, probe_key);

    // What is left is a file that reads the same through the document.
    std::ifstream in(dir + "/" + file_name, std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FUZZ_REQUIRE(IniDocument(after).serialise() == after);
    return 0;
}
