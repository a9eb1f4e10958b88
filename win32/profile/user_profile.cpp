// The profile calls with the program's bare file names ("control.ini") in
// the user's own folder, %APPDATA%\Quivera: the Windows folder, where
// Windows 3.1 kept them, is no user's to write. The folder is made on the
// first write; a read of a file that is not there gives the defaults. A name
// with a folder in it is used as it is. Text is the ANSI code page's, as
// everywhere in the program.
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace win32 {
namespace {

constexpr wchar_t settings_folder_name[] = L"Quivera";

// An absent text (a null key or value) stays absent.
std::optional<std::wstring> widen(LPCSTR text) {
    if (!text)
        return std::nullopt;
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(length, 1)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

const wchar_t* c_str(const std::optional<std::wstring>& text) {
    return text ? text->c_str() : nullptr;
}

bool is_bare_name(std::string_view name) {
    return name.find_first_of("\\/:") == std::string_view::npos;
}

std::optional<std::wstring> settings_folder() {
    wchar_t appdata[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appdata) != S_OK)
        return std::nullopt;
    return std::wstring(appdata) + L"\\" + settings_folder_name;
}

// The file that a name given by the program stands for; none when the
// user's folder cannot be found, so nothing is read from or written to
// somewhere else.
std::optional<std::wstring> profile_path(LPCSTR file) {
    std::optional<std::wstring> name = widen(file);
    if (!name || !is_bare_name(file))
        return name;
    std::optional<std::wstring> folder = settings_folder();
    if (!folder)
        return std::nullopt;
    return *folder + L"\\" + *name;
}

} // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, DWORD size,
                              LPCSTR file) {
    if (!buffer || size == 0)
        return 0;
    std::optional<std::wstring> path = profile_path(file);
    std::optional<std::wstring> wide_fallback = widen(fallback ? fallback : "");
    std::wstring wide(size, L'\0');
    DWORD length = 0;
    if (path)
        length = GetPrivateProfileStringW(c_str(widen(section)), c_str(widen(key)),
                                          wide_fallback->c_str(), wide.data(), size, path->c_str());
    else
        length = static_cast<DWORD>(std::min<size_t>(wide_fallback->size(), size - 1));
    if (!path)
        std::copy_n(wide_fallback->data(), length, wide.data());
    // A list of names (no section or no key) keeps its inner zeros.
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(length), buffer,
                                    static_cast<int>(size - 1), nullptr, nullptr);
    buffer[bytes] = '\0';
    if ((!section || !key) && static_cast<DWORD>(bytes) + 1 < size)
        buffer[bytes + 1] = '\0';
    return static_cast<DWORD>(bytes);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT fallback, LPCSTR file) {
    std::optional<std::wstring> path = profile_path(file);
    if (!path)
        return static_cast<UINT>(fallback);
    return GetPrivateProfileIntW(c_str(widen(section)), c_str(widen(key)), fallback, path->c_str());
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    std::optional<std::wstring> path = profile_path(file);
    if (!path)
        return FALSE;
    if (file && is_bare_name(file)) {
        std::optional<std::wstring> folder = settings_folder();
        if (!CreateDirectoryW(folder->c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return FALSE;
    }
    return WritePrivateProfileStringW(c_str(widen(section)), c_str(widen(key)), c_str(widen(value)),
                                      path->c_str());
}

} // namespace win32
