// The help-file parser on any bytes. A file it refuses says why, with a
// line; a file it takes is whole: topics, an index that names one of them,
// links whose text is their target's name. Its paragraphs wrap within any
// width without losing a word.
#include "fuzz_input.h"

#include "help/help_file.h"

#include <string>

namespace {

using win16::help::HelpFile;
using win16::help::HelpParagraph;

std::string without_blanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

void check_wrapping(const std::string& text, int width) {
    auto measure = [](std::string_view s) { return static_cast<int>(s.size()); };
    std::vector<std::string> lines = win16::help::wrap_paragraph(text, width, measure);
    std::string joined;
    for (const std::string& line : lines) {
        FUZZ_REQUIRE(!line.empty());
        FUZZ_REQUIRE(static_cast<int>(line.size()) <= width || line.size() == 1);
        joined += line;
    }
    FUZZ_REQUIRE(without_blanks(joined) == without_blanks(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<HelpFile> file = win16::help::parse_help_file(text, &error);
    if (!file) {
        FUZZ_REQUIRE(!error.empty());
        FUZZ_REQUIRE(error.rfind("line ", 0) == 0 || error.rfind("the file ", 0) == 0);
        return 0;
    }
    FUZZ_REQUIRE(!file->title.empty());
    FUZZ_REQUIRE(!file->topics.empty());
    FUZZ_REQUIRE(win16::help::find_topic(*file, file->index_context) != nullptr);
    int width = 1 + static_cast<int>(size % 97);
    for (const auto& topic : file->topics) {
        FUZZ_REQUIRE(win16::help::find_topic(*file, topic.context) == &topic);
        FUZZ_REQUIRE(!topic.name.empty() && !topic.paragraphs.empty());
        for (const HelpParagraph& paragraph : topic.paragraphs) {
            if (paragraph.kind == HelpParagraph::Kind::link) {
                const auto* target = win16::help::find_topic(*file, paragraph.target);
                FUZZ_REQUIRE(target != nullptr && paragraph.text == target->name);
            }
            check_wrapping(paragraph.text, width);
        }
    }
    return 0;
}
