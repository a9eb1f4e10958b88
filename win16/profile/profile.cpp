// The profile functions of KERNEL: GetPrivateProfileInt,
// GetPrivateProfileString and WritePrivateProfileString, over ProfileFile and
// IniDocument. There is no cache: every call reads the file anew, so a value
// written by another program is seen at the next call.
//
// Windows 3.1 behaviour kept here:
// - Section, key and file names match without regard to case; blanks
//   around the section and key names given are ignored, as in the file.
// - A missing file, section or key gives the default (NULL default: "").
// - A string is cut to the buffer size less one and ends with a NUL; with
//   no buffer or a size of 0 or less nothing is written and 0 returned.
// - One pair of quotes around a value is stripped on reading.
// - GetPrivateProfileInt: leading blanks, an optional minus and decimal
//   digits, up to the first other byte; a value that is not a number (the
//   empty value included) is 0; the result wraps to 16 bits ("-1" is 65535).
// - A NULL key lists the section's keys, each ended by a NUL, the list by one
//   more; a list cut to the buffer still ends with two NULs. A NULL section
//   gives an empty result.
// - A NULL value deletes the key; a NULL key deletes the section.
// Refused here, where Windows would write a file that does not read back:
// line breaks anywhere, '=' in a key, ']' in a section name, empty names,
// keys beginning with ';' or '['. A refused write returns FALSE.
//
// The screen-saver password (key "Password" of section "ScreenSaver") never
// reaches the trace: its value is written "***" (quoted) and the buffer it is read
// into is marked secret. Every copy of a value read here is wiped once used.
#include "core/faults.h"
#include "core/trace.h"
#include "core/wipe.h"
#include "profile/ini_document.h"
#include "profile/profile_file.h"
#include "text/ansi.h"

#include <windows.h>

#include <cstring>

using namespace win16;
using win16::profile::IniDocument;
using win16::profile::ProfileFile;

namespace {

std::string_view name_arg(LPCSTR name) {
    return IniDocument::trim(name ? name : "");
}

bool is_password(LPCSTR section, LPCSTR key) {
    return section && key &&
           text::compare_no_case(name_arg(section), profile::password_section) == 0 &&
           text::compare_no_case(name_arg(key), profile::password_key) == 0;
}

// Copies the text, cut to size - 1, and a NUL. Returns the bytes copied.
INT copy_out(std::string_view text, LPSTR buffer, INT size) {
    text = text.substr(0, text.find('\0'));
    size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<INT>(count);
}

// The key list: each name and a NUL, then one more NUL; when cut, the
// first size - 2 bytes and two NULs.
INT copy_key_list(const std::vector<std::string>& keys, LPSTR buffer, INT size) {
    std::string list;
    for (const std::string& key : keys) {
        list.append(key.c_str()); // up to a NUL that the file may hold
        list += '\0';
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    auto room = static_cast<size_t>(size) - 1; // bytes before the final NUL
    bool cut = list.size() > room;
    if (cut) {
        list.resize(room - 1);
        list += '\0';
    }
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    if (list.empty())
        buffer[1] = '\0';
    return static_cast<INT>(cut ? size - 2 : static_cast<INT>(list.size()));
}

std::optional<std::string> read_value(LPCSTR section, LPCSTR key, LPCSTR filename) {
    if (!section || !key || !filename)
        return std::nullopt;
    std::optional<ProfileFile> file = ProfileFile::named(filename);
    if (!file)
        return std::nullopt;
    return file->read().value(name_arg(section), name_arg(key));
}

INT read_string(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, INT size,
                LPCSTR filename) {
    std::string_view fallback_text = fallback ? fallback : "";
    bool fail = faults::should_fail("GetPrivateProfileString");
    if (!buffer || size <= 0)
        return 0;
    if (fail)
        return copy_out(fallback_text, buffer, size);
    if (!section) {
        buffer[0] = '\0';
        return 0;
    }
    if (!key) {
        std::optional<ProfileFile> file = ProfileFile::named(filename ? filename : "");
        return copy_key_list(
            file ? file->read().keys(name_arg(section)) : std::vector<std::string>(), buffer, size);
    }
    std::optional<std::string> value = read_value(section, key, filename);
    INT count = copy_out(value ? std::string_view(*value) : fallback_text, buffer, size);
    if (value)
        wipe(*value);
    return count;
}

// Windows 3.1's reading of a number: blanks, an optional minus, digits; 16 bits.
UINT parse_uint(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = at < text.size() && text[at] == '-';
    if (negative)
        ++at;
    uint32_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = (value * 10 + static_cast<uint32_t>(text[at] - '0')) & 0xFFFF;
    return static_cast<UINT>(negative ? (0x10000 - value) & 0xFFFF : value);
}

BOOL write_string(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR filename) {
    if (faults::should_fail("WritePrivateProfileString"))
        return FALSE;
    if (!section || !filename)
        return FALSE;
    std::string_view section_name = name_arg(section);
    std::string_view key_name = name_arg(key);
    if (!IniDocument::valid_section_name(section_name) ||
        (key && !IniDocument::valid_key_name(key_name)) ||
        (value && !IniDocument::valid_value(value)))
        return FALSE;
    std::optional<ProfileFile> file = ProfileFile::named(filename);
    if (!file)
        return FALSE;
    bool written = file->update([&](IniDocument& document) {
        if (!key)
            document.remove_section(section_name);
        else if (!value)
            document.remove_key(section_name, key_name);
        else
            document.set(section_name, key_name, value);
    });
    return written ? TRUE : FALSE;
}

} // namespace

UINT WINAPI GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, INT nDefault,
                                 LPCSTR lpszFilename) {
    trace::Call call("GetPrivateProfileInt", lpszSection, lpszEntry, nDefault, lpszFilename);
    UINT result = static_cast<UINT>(nDefault);
    if (!faults::should_fail("GetPrivateProfileInt")) {
        std::optional<std::string> value = read_value(lpszSection, lpszEntry, lpszFilename);
        if (value) {
            result = parse_uint(*value);
            wipe(*value);
        }
    }
    if (is_password(lpszSection, lpszEntry)) {
        call.result(trace::Secret{});
        return result;
    }
    return call.result(result);
}

INT WINAPI GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                                   LPSTR lpszReturnBuffer, INT cbReturnBuffer,
                                   LPCSTR lpszFilename) {
    bool secret = is_password(lpszSection, lpszEntry);
    bool has_buffer = lpszReturnBuffer && cbReturnBuffer > 0;
    auto run = [&](const auto& default_arg) {
        trace::Call call("GetPrivateProfileString", lpszSection, lpszEntry, default_arg,
                         trace::OutText{has_buffer ? lpszReturnBuffer : nullptr}, cbReturnBuffer,
                         lpszFilename);
        INT count = read_string(lpszSection, lpszEntry, lpszDefault, lpszReturnBuffer,
                                cbReturnBuffer, lpszFilename);
        if (has_buffer) {
            auto size = static_cast<size_t>(cbReturnBuffer);
            if (secret)
                trace::mark_secret(lpszReturnBuffer, size);
            else
                trace::clear_secret(lpszReturnBuffer, size);
        }
        return call.result(count);
    };
    return secret ? run(trace::Secret{}) : run(lpszDefault);
}

BOOL WINAPI WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                                      LPCSTR lpszFilename) {
    auto run = [&](const auto& value_arg) {
        trace::Call call("WritePrivateProfileString", lpszSection, lpszEntry, value_arg,
                         lpszFilename);
        return call.result(write_string(lpszSection, lpszEntry, lpszString, lpszFilename));
    };
    if (lpszString && is_password(lpszSection, lpszEntry))
        return run(trace::Secret{});
    return run(lpszString);
}
