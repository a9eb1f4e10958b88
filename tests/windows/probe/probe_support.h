// The probe's means: the saver as a child process, its windows found by
// process, waits that keep the probe's own windows answering (the saver
// sends them messages: a dialog disables its owner, a preview tells its
// parent that it was made), the per-user settings file and the screen's
// pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace probe {

// Counts and prints the failed checks of a run.
bool check(bool ok, const std::string& what);
int failures();

// Waits up to `ms`, answering the probe's own messages, until `done` holds.
bool wait_until(const std::function<bool()>& done, int ms);

class Saver {
  public:
    Saver(const std::wstring& scr, const std::wstring& arguments);
    ~Saver(); // ends it if it still runs
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;

    bool started() const { return process_ != nullptr; }
    DWORD pid() const { return pid_; }
    bool running() const;
    // Its exit status once it has ended within `ms`, else -1.
    long wait_exit(int ms) const;

  private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

std::wstring window_text(HWND hwnd);
std::wstring class_name(HWND hwnd);
bool belongs_to(HWND hwnd, DWORD pid);

// The visible top-level windows of the process.
std::vector<HWND> top_windows(DWORD pid);
// Its visible top-level window of that class and (when given) title, waited for.
HWND wait_top_window(DWORD pid, const std::wstring& class_name, const std::wstring& title, int ms);

// The per-user settings file and its keys.
std::wstring settings_path();
void remove_settings();
void write_settings(const std::map<std::wstring, std::wstring>& saver_keys);
std::wstring read_setting(const std::wstring& section, const std::wstring& key);
bool settings_exist();

constexpr wchar_t saver_section[] = L"ScreenSaver.Quivera";

// A window of the probe's own, shown, with a solid background.
HWND make_window(const wchar_t* title, DWORD style, int x, int y, int width, int height,
                 COLORREF background);

// The screen's pixels, 0x00RRGGBB, row by row.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    size_t count(COLORREF colour) const;
    size_t differing(const Shot& other) const;
};
Shot take_shot();

} // namespace probe
