/*
 * Turns the text of an input script into timed steps for the headless host. load_script reads the
 * file and gives it to parse_script, which feeds a Parser line by line and then takes the finished
 * script from it. Only "wait" moves the parser's clock, so the commands between two waits share
 * one time and the steps come out in time order. The first mistake throws a ScriptError with file
 * and line, and no partial script is returned.
 */
#include "host/headless/script.h"

#include "host/key_names.h"
#include "text/ansi.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>

namespace win16 {
namespace {

std::string where(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The words are views into text and hold only as long as the characters behind it. Runs of blanks
// count as one separator, and leading or trailing ones give no empty word.
std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !is_blank(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The whole text must be the number: "10x" and an empty text give nothing, and so does a value
// that T cannot hold, such as "-5" for an unsigned type.
template <typename T> std::optional<T> parse_number(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Carries the clock, the held keys and the modifiers from one line to the next, so lines must come
// in file order. finish comes last and once: it moves the script out.
class Parser {
  public:
    Parser(const std::string& file, Size screen) : screen_(screen) { script_.file = file; }

    void parse_line(std::string_view text, int number);
    Script finish() {
        // The clock, not the last step's time, marks the end, so a "wait" at the end of the script
        // still counts.
        script_.end_ms = clock_;
        return std::move(script_);
    }

  private:
    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError(script_.file, line_, message);
    }
    // Every input event passes through here and gets the modifiers held at this point, whatever
    // the caller put in that field.
    void add(HostEvent event) {
        event.modifiers = held_;
        script_.steps.push_back({clock_, line_, std::move(event)});
    }
    // The modifier is added before the event is made, so the key-down of Shift itself already
    // carries Shift. A key that is down already gives another event, marked as a repeat.
    void key_down(uint16_t key) {
        bool repeat = !down_.insert(key).second;
        held_ |= keys::modifier_of(key);
        add({.kind = HostEvent::Kind::KeyDown,
             .vk = key,
             .repeat = repeat,
             .text = keys::key_text(key, held_)});
    }
    // The modifier goes first here too, so the key-up of Shift no longer carries it.
    void key_up(uint16_t key) {
        down_.erase(key);
        held_ &= ~keys::modifier_of(key);
        add({.kind = HostEvent::Kind::KeyUp, .vk = key, .text = {}});
    }

    void wait(const std::vector<std::string_view>& args);
    void move(const std::vector<std::string_view>& args);
    void button(std::string_view command, const std::vector<std::string_view>& args);
    void key(std::string_view command, const std::vector<std::string_view>& args);
    void type(std::string_view text);
    void shot(std::string_view path);

    Size screen_;
    Script script_;
    int line_ = 0;
    uint64_t clock_ = 0;
    unsigned held_ = 0;       // modifiers held down by keydown
    std::set<uint16_t> down_; // keys held down, so that a second keydown repeats
};

void Parser::parse_line(std::string_view text, int number) {
    line_ = number;
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    // Measured before the blanks and comments are sorted out, so an overlong comment line fails as
    // well.
    if (text.size() > max_line_length)
        fail("the line is longer than " + std::to_string(max_line_length) + " bytes");
    size_t start = 0;
    while (start < text.size() && is_blank(text[start]))
        ++start;
    text.remove_prefix(start);
    // A # opens a comment only as the first character that is not blank; in "type #1" it is typed.
    if (text.empty() || text[0] == '#')
        return;

    size_t end = 0;
    while (end < text.size() && !is_blank(text[end]))
        ++end;
    std::string_view command = text.substr(0, end);
    // The text after the one blank that ends the command word, as written.
    std::string_view rest = end < text.size() ? text.substr(end + 1) : std::string_view();
    // Most commands use args, where extra blanks do not matter. "type" and "shot" take rest, so
    // that "type" followed by two blanks and "hi" types a blank and then "hi".
    std::vector<std::string_view> args = split_words(rest);

    if (command == "wait")
        wait(args);
    else if (command == "move")
        move(args);
    else if (command == "click" || command == "press" || command == "release")
        button(command, args);
    else if (command == "key" || command == "keydown" || command == "keyup")
        key(command, args);
    else if (command == "type")
        type(rest);
    else if (command == "shot")
        shot(rest);
    else
        fail("unknown command \"" + std::string(command) +
             "\" (the commands are wait, move, click, press, release, key, keydown, keyup, "
             "type and shot)");
}

void Parser::wait(const std::vector<std::string_view>& args) {
    std::optional<uint64_t> ms;
    if (args.size() == 1)
        ms = parse_number<uint64_t>(args[0]);
    if (!ms)
        fail("\"wait\" takes a time in milliseconds, such as \"wait 100\"");
    // Subtracting is sound because clock_ never exceeds max_script_ms. Testing clock_ + *ms
    // instead could wrap round for a huge wait and let it through.
    if (*ms > max_script_ms - clock_)
        fail("the script's clock would pass " + std::to_string(max_script_ms) +
             " ms (a day), the longest a script may run");
    clock_ += *ms;
}

void Parser::move(const std::vector<std::string_view>& args) {
    std::optional<int> x, y;
    if (args.size() == 2) {
        x = parse_number<int>(args[0]);
        y = parse_number<int>(args[1]);
    }
    std::string screen = std::to_string(screen_.width) + "x" + std::to_string(screen_.height);
    // A wrong number of arguments leaves both empty and ends here too.
    if (!x || !y)
        fail("\"move\" takes X and Y, such as \"move 10 20\"");
    // Coordinates count from 0, so on a 640x480 screen "move 639 479" is the last that passes.
    if (*x < 0 || *y < 0 || *x >= screen_.width || *y >= screen_.height)
        fail("\"move " + std::to_string(*x) + " " + std::to_string(*y) + "\" is off the " + screen +
             " screen");
    add({.kind = HostEvent::Kind::MouseMove, .x = *x, .y = *y, .text = {}});
}

void Parser::button(std::string_view command, const std::vector<std::string_view>& args) {
    int button = HostEvent::Left;
    if (args.size() > 1 ||
        (args.size() == 1 && args[0] != "left" && args[0] != "right" && args[0] != "middle"))
        fail("\"" + std::string(command) + "\" takes left, right or middle (left when none)");
    if (args.size() == 1 && args[0] == "right")
        button = HostEvent::Right;
    if (args.size() == 1 && args[0] == "middle")
        button = HostEvent::Middle;
    // "click" passes both this test and the next and so gives a press and a release at the same
    // script time; "press" and "release" each give one of the two.
    if (command != "release")
        add({.kind = HostEvent::Kind::ButtonDown, .button = button, .text = {}});
    if (command != "press")
        add({.kind = HostEvent::Kind::ButtonUp, .button = button, .text = {}});
}

void Parser::key(std::string_view command, const std::vector<std::string_view>& args) {
    if (args.size() != 1)
        fail("\"" + std::string(command) + "\" takes one key, such as \"" + std::string(command) +
             (command == "key" ? " Alt+F4\"" : " Shift\""));
    std::optional<keys::Chord> chord = keys::parse_chord(args[0]);
    if (!chord)
        fail("unknown key \"" + std::string(args[0]) +
             "\" (keys are named such as F1, Return, Escape, Tab, Space, Up, Prior, a, 7, "
             "with Shift+, Ctrl+ or Alt+ before them)");
    if (command == "keydown") {
        if (!chord->modifiers.empty())
            fail("\"keydown\" takes one key without modifiers; hold Shift with \"keydown Shift\"");
        key_down(chord->key);
    } else if (command == "keyup") {
        if (!chord->modifiers.empty())
            fail("\"keyup\" takes one key without modifiers");
        key_up(chord->key);
    } else {
        // Modifiers go down in the order written and come up in reverse, around the key: "key
        // Alt+F4" gives Alt down, F4 down, F4 up, Alt up.
        for (uint16_t modifier : chord->modifiers)
            key_down(modifier);
        key_down(chord->key);
        key_up(chord->key);
        for (auto it = chord->modifiers.rbegin(); it != chord->modifiers.rend(); ++it)
            key_up(*it);
    }
}

void Parser::type(std::string_view text) {
    if (text.empty())
        fail("\"type\" needs the text to type, such as \"type hello\"");
    // One key-down and key-up for each ANSI character, not for each UTF-8 byte. The character goes
    // along as the event's text, so a capital needs no Shift event before it. These events bypass
    // key_down and key_up and leave the record of held keys alone.
    for (char c : text::utf8_to_ansi(text)) {
        uint16_t key = keys::key_for_char(c).key;
        add({.kind = HostEvent::Kind::KeyDown, .vk = key, .text = std::string(1, c)});
        add({.kind = HostEvent::Kind::KeyUp, .vk = key, .text = {}});
    }
}

void Parser::shot(std::string_view path) {
    // Blanks after a file name are not meant to be part of it.
    while (!path.empty() && is_blank(path.back()))
        path.remove_suffix(1);
    if (path.empty())
        fail("\"shot\" needs a file name, such as \"shot screen.png\"");
    std::error_code error;
    // Made absolute while the script is read, so a program that changes its working folder later
    // does not move its screenshots.
    std::filesystem::path absolute = std::filesystem::absolute(std::string(path), error);
    if (error)
        fail("cannot place \"" + std::string(path) + "\": " + error.message());
    script_.steps.push_back({clock_, line_, Screenshot{absolute.string()}});
}

} // namespace

ScriptError::ScriptError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(where(file, line) + ": " + message), line_(line) {}

Script parse_script(std::string_view text, const std::string& file, Size screen) {
    Parser parser(file, screen);
    int number = 0;
    // A last line without a newline is parsed as well, while a newline at the very end starts no
    // further line. Empty lines are counted, which keeps the numbers in messages right.
    while (!text.empty()) {
        size_t newline = text.find('\n');
        parser.parse_line(text.substr(0, newline), ++number);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    }
    return parser.finish();
}

Script load_script(const std::string& path, Size screen) {
    std::error_code error;
    // A path that does not exist gives false here and is reported by the open below.
    if (std::filesystem::is_directory(path, error))
        throw ScriptError(path, 0, "is a folder, not a script");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ScriptError(path, 0, "cannot open the script");
    // One byte more than the most a script may hold tells a script that is too large.
    std::string text(max_script_size + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the stream's eof and fail bits, which is the normal
    // case; only bad() tells of a real read error.
    if (in.bad())
        throw ScriptError(path, 0, "cannot read the script");
    // Cuts off the zeros that the read did not overwrite, which would otherwise be parsed as
    // script text.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > max_script_size)
        throw ScriptError(
            path, 0, "the script is larger than " + std::to_string(max_script_size) + " bytes");
    return parse_script(text, path, screen);
}

} // namespace win16
