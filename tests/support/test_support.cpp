/*
 * Sets process-wide state of the layer for one test at a time: the Windows directory in its
 * configuration and the receiver of its trace lines. Two objects of the same class alive together
 * would replace each other's setting.
 */
#include "support/test_support.h"

#include "core/config.h"
#include "core/trace.h"
#include "kernel/program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

TempWindowsDir::TempWindowsDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "win16-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path_ = made ? made : pattern;
    win16::config().windir = path_;
}

TempWindowsDir::~TempWindowsDir() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempWindowsDir::write(const std::string& name, const std::string& content) const {
    std::ofstream(file(name), std::ios::binary) << content;
}

std::string TempWindowsDir::read(const std::string& name) const {
    return read_file(file(name));
}

TraceCapture::TraceCapture() {
    // The sink holds this, so the destructor must remove it before lines_ is gone.
    win16::trace::set_sink([this](std::string_view line) { lines_.emplace_back(line); });
}

TraceCapture::~TraceCapture() {
    win16::trace::set_sink({});
}

HINSTANCE program_instance() {
    return win16::load_program_module();
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace testing_support
