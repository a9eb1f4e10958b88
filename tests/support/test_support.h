// Shared helpers of the unit tests.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

// A fresh Windows directory for one test, removed afterwards; the layer's
// profile functions use it while it lives.
class TempWindowsDir {
  public:
    TempWindowsDir();
    ~TempWindowsDir();
    TempWindowsDir(const TempWindowsDir&) = delete;
    TempWindowsDir& operator=(const TempWindowsDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const; // "" when missing

  private:
    std::string path_;
};

// Collects the trace lines written while it lives.
class TraceCapture {
  public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

// The instance handle of the program's own module (resources and exports).
HINSTANCE program_instance();

// What the file holds; "" when it cannot be read.
std::string read_file(const std::string& path);

} // namespace testing_support
