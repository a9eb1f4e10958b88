/*
 * Builds input scripts from small steps, runs the program on them and reads back what it did from
 * its trace and screenshots. The step builders return text whose lines end in a newline, so a test
 * joins them with + into one script. Handles stay text as cut from the trace, and setup_handle's
 * result goes into item_handle to find a control.
 */
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {

RunResult run_script(const std::vector<std::string>& args, const std::string& script,
                     const std::string& windir, const std::map<std::string, std::string>& env) {
    RunOptions options;
    options.args = args;
    options.script = script;
    options.windir = windir;
    options.env = env;
    return run_zorvane(options);
}

RunResult run_setup(const TempWindowsDir& dir, const std::string& steps,
                    std::map<std::string, std::string> env) {
    return run_zorvane(
        {.args = {"/c"}, .script = "wait 200\n" + steps, .windir = dir.path(), .env = env});
}

bool starts_with(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

bool ends_with(const std::string& line, const std::string& suffix) {
    // The size test comes first: for a shorter line the subtraction would wrap and compare would
    // throw.
    return line.size() >= suffix.size() &&
           line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string call_of(const std::string& line) {
    // The last match counts, so the same text inside an argument does not cut the call short.
    // "F(1) = 2" gives "F(1)"; a line without a result comes back whole.
    size_t result = line.rfind(") = ");
    return result == std::string::npos ? line : line.substr(0, result + 1);
}

bool traced(const RunResult& run, const std::string& line) {
    return std::find(run.trace.begin(), run.trace.end(), line) != run.trace.end();
}

int count_calls(const RunResult& run, const std::string& prefix, const std::string& suffix) {
    return static_cast<int>(
        std::count_if(run.trace.begin(), run.trace.end(), [&](const std::string& line) {
            return starts_with(line, prefix) && ends_with(line, suffix);
        }));
}

std::string setup_handle(const RunResult& run) {
    // 14 is the length of "SetDlgItemInt(", so the cut runs from there to the first comma.
    for (const std::string& line : run.trace)
        if (starts_with(line, "SetDlgItemInt("))
            return line.substr(14, line.find(',') - 14);
    return "?";
}

std::string item_handle(const RunResult& run, const std::string& dlg, int id, size_t from) {
    // The parenthesis after the id keeps 10 from matching 100.
    std::string prefix = "GetDlgItem(" + dlg + ", " + std::to_string(id) + ") = ";
    for (size_t i = from; i < run.trace.size(); ++i)
        if (starts_with(run.trace[i], prefix))
            return run.trace[i].substr(prefix.size());
    return "?";
}

Point setup_point(int du_x, int du_y) {
    // Adding half the divisor rounds to the nearest pixel: (10, 10) gives 60 + 72 / 4 = 78 and 52
    // + 134 / 8 = 68.
    return {60 + (du_x * 7 + 2) / 4, 52 + (du_y * 13 + 4) / 8};
}

Point password_point(int du_x, int du_y) {
    return {74 + (du_x * 7 + 2) / 4, 78 + (du_y * 13 + 4) / 8};
}

std::string click(Point p) {
    return "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nclick\n";
}

std::string key(const std::string& name, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i)
        keys += "key " + name + "\n";
    return keys;
}

std::string type(const std::string& text) {
    return "type " + text + "\n";
}

std::string shoot(const TempWindowsDir& dir, const std::string& name) {
    return "shot " + dir.file(name) + "\n";
}

Picture shot(const TempWindowsDir& dir, const std::string& name) {
    Picture picture;
    if (!read_picture(dir.file(name), picture)) {
        ADD_FAILURE() << "no screenshot " << name;
        // The failure does not end the test, so the zeroed picture gives later pixel reads
        // something to work on.
        picture = {640, 480, std::vector<uint8_t>(640 * 480 * 3)};
    }
    return picture;
}

int count_changed(const Picture& a, const Picture& b, Point from, Point to) {
    int n = 0;
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

int count_changed(const Picture& a, const Picture& b) {
    return count_changed(a, b, {0, 0}, {a.width, a.height});
}

} // namespace testing_support
