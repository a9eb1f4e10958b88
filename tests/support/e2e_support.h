// Shared helpers of the end-to-end tests: runs of the real program, the
// lines of its trace, the steps of its input scripts and its screenshots.
#pragma once

#include "support/run_program.h"
#include "support/test_support.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// Runs the program with these arguments on the script, in the Windows
// directory windir ("": a fresh one of its own).
RunResult run_script(const std::vector<std::string>& args, const std::string& script,
                     const std::string& windir = {},
                     const std::map<std::string, std::string>& env = {});

// Runs setup ("/c") in dir on the steps, once the dialog has had time to open.
RunResult run_setup(const TempWindowsDir& dir, const std::string& steps,
                    std::map<std::string, std::string> env = {});

// The lines of the trace.
bool starts_with(const std::string& line, const std::string& prefix);
bool ends_with(const std::string& line, const std::string& suffix);
// The call of a trace line without its result: "Name(arg, ...)".
std::string call_of(const std::string& line);
// Whether the trace has this line.
bool traced(const RunResult& run, const std::string& line);
// How many trace lines begin with prefix (and end with suffix).
int count_calls(const RunResult& run, const std::string& prefix, const std::string& suffix = {});

// The setup dialog's handle: the first argument of its first SetDlgItemInt.
std::string setup_handle(const RunResult& run);
// The handle GetDlgItem gave for the item id of dlg, from trace line `from`
// on; "?" when there is none.
std::string item_handle(const RunResult& run, const std::string& dlg, int id, size_t from = 0);

// A point of the 640x480 headless screen.
struct Point {
    int x, y;
};

// Dialog 2003 on the 640x480 headless screen: its client area starts at
// (60, 52), and 4 by 8 dialog units are 7 by 13 pixels.
Point setup_point(int du_x, int du_y);
// Dialog 2000, owned by the setup dialog: its client area starts at (74, 78).
Point password_point(int du_x, int du_y);

// Steps of the headless host's input script.
std::string click(Point p);
std::string key(const std::string& name, int times = 1);
std::string type(const std::string& text);
std::string shoot(const TempWindowsDir& dir, const std::string& name);
inline const std::string pause = "wait 100\n";

// The screenshot taken into dir. A missing one fails the test and reads as a
// black screen.
Picture shot(const TempWindowsDir& dir, const std::string& name);
// How many pixels differ between a and b, in the rectangle [from, to) or in all.
int count_changed(const Picture& a, const Picture& b, Point from, Point to);
int count_changed(const Picture& a, const Picture& b);

} // namespace testing_support
