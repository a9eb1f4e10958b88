// The headless host's script parser. The first two bytes give the screen
// (1 to 256 pixels a side), the rest is the script, held to the size that
// loading allows. A bad script is a ScriptError that names its line and
// nothing else; a good one has steps in time order, within a day, with
// every move on the screen.
#include "fuzz_input.h"

#include "host/headless/script.h"

#include <string>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size - 2 > win16::max_script_size)
        return 0;
    win16::Size screen{data[0] + 1, data[1] + 1};
    std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    try {
        win16::Script script = win16::parse_script(text, "fuzz.script", screen);
        FUZZ_REQUIRE(script.end_ms <= win16::max_script_ms);
        uint64_t at = 0;
        int line = 1;
        for (const win16::ScriptStep& step : script.steps) {
            FUZZ_REQUIRE(step.at_ms >= at && step.at_ms <= script.end_ms);
            FUZZ_REQUIRE(step.line >= line);
            at = step.at_ms;
            line = step.line;
            if (const auto* event = std::get_if<win16::HostEvent>(&step.action);
                event && event->kind == win16::HostEvent::Kind::MouseMove)
                FUZZ_REQUIRE(event->x >= 0 && event->y >= 0 && event->x < screen.width &&
                             event->y < screen.height);
        }
    } catch (const win16::ScriptError& e) {
        std::string what = e.what();
        FUZZ_REQUIRE(e.line() >= 1);
        FUZZ_REQUIRE(what.rfind("fuzz.script:" + std::to_string(e.line()) + ": ", 0) == 0);
    }
    return 0;
}
