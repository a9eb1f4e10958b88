// The start-up code: makes the command line that Windows would pass (the
// text after the program name, the arguments joined by single blanks,
// nothing trimmed), loads the program's module and calls WinMain, whose
// result is the exit status.
#include "kernel/program.h"
#include "text/ansi.h"

#include <windows.h>

#include <string>

int main(int argc, char** argv) {
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += ' ';
        command_line += argv[i];
    }
    command_line = win16::text::utf8_to_ansi(command_line);

    HINSTANCE instance = win16::load_program_module();
    return WinMain(instance, 0, command_line.data(), 1 /* SW_SHOWNORMAL */);
}
