/*
 * Reads the line-based text format of a help file into topics and paragraphs, and wraps and looks
 * up the result. Parser::run checks the size and the first line, then hands the other lines one by
 * one to line(), which sorts them into directives, marked lines and plain text. Links may point
 * forward, so they are collected on the way and resolved in finish_file() once the topics are
 * known. The first error ends the parse: fail() records the message, and its false travels back up
 * to run().
 */
#include "help/help_file.h"

#include <map>
#include <string>
#include <utility>

namespace win16::help {
namespace {

constexpr std::string_view format_header = "WIN16HELP 1";
constexpr std::string_view header_word = "WIN16HELP";

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The first word of `s` and the trimmed rest after it.
std::pair<std::string_view, std::string_view> split_word(std::string_view s) {
    size_t end = 0;
    while (end < s.size() && !is_blank(s[end]))
        ++end;
    return {s.substr(0, end), trim(s.substr(end))};
}

// A decimal context number: digits only, no sign, at most 32 bits.
std::optional<uint32_t> parse_context(std::string_view s) {
    // Ten digits are the length of 4294967295, so the sum cannot overflow 64 bits, and 4294967296
    // is caught by the comparison below. Leading zeros count towards the ten.
    if (s.empty() || s.size() > 10)
        return std::nullopt;
    uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

// Why the byte cannot stand in a line, or null when it can.
const char* refused_byte(unsigned char c) {
    // Tabs pass, as line() turns them into blanks.
    if ((c < 0x20 && c != '\t') || c == 0x7F)
        return "a control character";
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
        return "a byte that code page 1252 leaves undefined";
    return nullptr;
}

// Good for one run: run() uses up rest_ and moves file_ out. The text is only viewed, so it must
// outlive the parser.
class Parser {
  public:
    explicit Parser(std::string_view text) : rest_(text) {}

    std::optional<HelpFile> run();
    const std::string& error() const { return error_; }

  private:
    // Holds indexes rather than pointers, because the vectors of topics and paragraphs may move
    // their elements as they grow.
    struct PendingLink {
        size_t topic;
        size_t paragraph;
        int line;
    };

    bool next_line(std::string_view& line);
    bool line(std::string_view raw);
    bool directive(std::string_view word, std::string_view args);
    bool marked(char marker, std::string_view content);
    bool topic_text(std::string_view text);
    bool start_topic(std::string_view args);
    bool finish_topic();
    bool finish_file();
    bool fail(const std::string& message, int at = 0);

    std::vector<HelpParagraph>& paragraphs() { return file_.topics.back().paragraphs; }

    std::string_view rest_;
    int line_number_ = 0;
    std::string error_;

    HelpFile file_;
    std::optional<uint32_t> index_;
    int index_line_ = 0;
    struct TopicPlace {
        int line;     // of its "topic"
        size_t index; // in file_.topics
    };
    // Finds duplicate context numbers while parsing, and the targets of the index and the links at
    // the end.
    std::map<uint32_t, TopicPlace> topics_by_context_;
    std::vector<PendingLink> links_;
    bool open_paragraph_ = false; // the last paragraph may take more lines
    bool ended_ = false;
};

// Returns false so that callers can write `return fail(...)`. An `at` of 0 stands for the current
// line; other values name an earlier one that caused the error.
bool Parser::fail(const std::string& message, int at) {
    error_ = "line " + std::to_string(at ? at : line_number_) + ": " + message;
    return false;
}

// The next line without its line end; false at the end of the text.
bool Parser::next_line(std::string_view& line) {
    if (rest_.empty())
        return false;
    // A last line without '\n' still counts as a line, while a '\n' at the very end adds no empty
    // one.
    size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    ++line_number_;
    return true;
}

std::optional<HelpFile> Parser::run() {
    if (rest_.size() > max_file_size) {
        error_ = "the file is larger than " + std::to_string(max_file_size) + " bytes";
        return std::nullopt;
    }
    std::string_view text;
    if (!next_line(text)) {
        error_ = "the file is empty";
        return std::nullopt;
    }
    if (trim(text) != format_header) {
        // A first line such as "WIN16HELP 2" is told apart from a file of some other kind, to give
        // a more useful message.
        if (split_word(text).first == header_word)
            fail("unsupported format version");
        else
            fail("not a help file (the first line must be \"" + std::string(format_header) + "\")");
        return std::nullopt;
    }
    // Reading goes on after "end", so that line() can refuse anything but blank lines there.
    while (next_line(text))
        if (!line(text))
            return std::nullopt;
    if (!ended_) {
        fail("the file ends without \"end\"; it may be cut off");
        return std::nullopt;
    }
    if (!finish_file())
        return std::nullopt;
    return std::move(file_);
}

bool Parser::line(std::string_view raw) {
    if (raw.size() > max_line_length)
        return fail("the line is longer than " + std::to_string(max_line_length) + " bytes");
    // A copy, because tabs are replaced in it. The views taken from it below die with this call,
    // so the handlers store strings of their own.
    std::string owned(raw);
    for (char& c : owned) {
        if (const char* why = refused_byte(static_cast<unsigned char>(c)))
            return fail("the line holds " + std::string(why));
        if (c == '\t')
            c = ' ';
    }
    std::string_view text = trim(owned);
    if (ended_)
        return text.empty() || fail("text after \"end\"");
    // A blank line closes the paragraph, whereas a ';' line returns without touching
    // open_paragraph_, so a comment may stand in the middle of a paragraph.
    if (text.empty()) {
        open_paragraph_ = false;
        return true;
    }
    if (text.front() == ';')
        return true;
    // The backslash makes the rest plain text even if it looks like a directive or a marker:
    // "\topic of the day" gives "topic of the day".
    if (text.front() == '\\') {
        text = trim(text.substr(1));
        return !text.empty() ? topic_text(text) : fail("\"\\\" without text");
    }
    auto [word, args] = split_word(text);
    if (word == "title" || word == "index" || word == "topic" || word == "end")
        return directive(word, args);
    // marked() relies on this check, since paragraphs() takes the last topic without looking
    // whether there is one.
    if (file_.topics.empty())
        return fail("text before the first topic");
    // A marker counts only when it stands alone or a blank follows, so "-5 degrees" is text.
    char marker = text.front();
    if ((marker == '#' || marker == '-' || marker == '>') &&
        (text.size() == 1 || is_blank(text[1])))
        return marked(marker, trim(text.substr(1)));
    return topic_text(text);
}

// A heading, a bullet or a link.
bool Parser::marked(char marker, std::string_view content) {
    if (content.empty())
        return fail(std::string("\"") + marker + "\" without text");
    open_paragraph_ = marker == '-'; // only a bullet goes on over further lines
    if (marker == '#') {
        paragraphs().push_back({HelpParagraph::Kind::heading, std::string(content), 0});
    } else if (marker == '-') {
        paragraphs().push_back({HelpParagraph::Kind::bullet, std::string(content), 0});
    } else {
        std::optional<uint32_t> target = parse_context(content);
        if (!target)
            return fail("a link needs a context number");
        // The text stays empty until finish_file() puts in the name of the target topic.
        paragraphs().push_back({HelpParagraph::Kind::link, {}, *target});
        links_.push_back({file_.topics.size() - 1, paragraphs().size() - 1, line_number_});
    }
    return true;
}

bool Parser::directive(std::string_view word, std::string_view args) {
    if (word == "end") {
        if (!args.empty())
            return fail("\"end\" takes nothing after it");
        ended_ = true;
        return finish_topic();
    }
    // The topic before is checked first, while it is still the last one in file_.topics.
    if (word == "topic")
        return finish_topic() && start_topic(args);
    if (!file_.topics.empty())
        return fail("\"" + std::string(word) + "\" after the first topic");
    if (word == "title") {
        if (!file_.title.empty())
            return fail("a second title");
        if (args.empty())
            return fail("an empty title");
        file_.title = std::string(args);
        return true;
    }
    if (index_)
        return fail("a second index");
    // An invalid number leaves index_ empty, which the return below reports as a failure.
    index_ = parse_context(args);
    index_line_ = line_number_;
    return index_ || fail("the index needs a context number");
}

bool Parser::topic_text(std::string_view text) {
    if (file_.topics.empty())
        return fail("text before the first topic");
    // Further lines are joined to the open paragraph with one blank, whatever their indentation
    // was.
    if (open_paragraph_ && !paragraphs().empty()) {
        std::string& paragraph = paragraphs().back().text;
        paragraph += ' ';
        paragraph += text;
    } else {
        paragraphs().push_back({HelpParagraph::Kind::text, std::string(text), 0});
        open_paragraph_ = true;
    }
    return true;
}

bool Parser::start_topic(std::string_view args) {
    auto [number, name] = split_word(args);
    std::optional<uint32_t> context = parse_context(number);
    if (!context)
        return fail("a topic needs a context number (0 to 4294967295)");
    if (name.empty())
        return fail("topic " + std::to_string(*context) + " has no name");
    // The stored index is the one the topic gets from the push_back below. For a duplicate,
    // emplace keeps the first entry, whose line goes into the message.
    auto [first, added] =
        topics_by_context_.emplace(*context, TopicPlace{line_number_, file_.topics.size()});
    if (!added)
        return fail("topic " + std::to_string(*context) + " is defined twice (first at line " +
                    std::to_string(first->second.line) + ")");
    file_.topics.push_back({*context, std::string(name), {}});
    open_paragraph_ = false;
    return true;
}

bool Parser::finish_topic() {
    // The error names the line where the topic began, since the parser has already reached the
    // next "topic" or "end". Before the first topic there is nothing to check.
    if (!file_.topics.empty() && paragraphs().empty())
        return fail("topic " + std::to_string(file_.topics.back().context) + " has no text",
                    topics_by_context_.at(file_.topics.back().context).line);
    return true;
}

bool Parser::finish_file() {
    if (file_.title.empty())
        return fail("the file has no title", 1);
    if (file_.topics.empty())
        return fail("the file has no topics", 1);
    if (index_ && !topics_by_context_.count(*index_))
        return fail("the index names a missing topic " + std::to_string(*index_), index_line_);
    // Without an index line the first topic serves as the index.
    file_.index_context = index_ ? *index_ : file_.topics.front().context;
    for (const PendingLink& link : links_) {
        HelpParagraph& paragraph = file_.topics[link.topic].paragraphs[link.paragraph];
        auto target = topics_by_context_.find(paragraph.target);
        if (target == topics_by_context_.end())
            return fail("a link to a missing topic " + std::to_string(paragraph.target), link.line);
        paragraph.text = file_.topics[target->second.index].name;
    }
    return true;
}

} // namespace

// error may be null and is written only on failure.
std::optional<HelpFile> parse_help_file(std::string_view text, std::string* error) {
    Parser parser(text);
    std::optional<HelpFile> file = parser.run();
    if (!file && error)
        *error = parser.error();
    return file;
}

// Fills lines greedily: a word joins the current line if the result still fits, or else starts a
// new one. Runs of blanks shrink to one, and a text of blanks alone gives no lines.
std::vector<std::string> wrap_paragraph(std::string_view text, int width,
                                        const std::function<int(std::string_view)>& measure) {
    std::vector<std::string> lines;
    std::string line;
    while (!(text = trim(text)).empty()) {
        auto [word, rest] = split_word(text);
        text = rest;
        if (!line.empty()) {
            std::string joined = line + ' ' + std::string(word);
            if (measure(joined) <= width) {
                line = std::move(joined);
                continue;
            }
            lines.push_back(std::move(line));
            line.clear();
        }
        // The word starts a line; while it is too wide, cut off the longest
        // prefix that fits (by bisection: a prefix is never wider than the
        // whole), and at least one character, so that every line advances.
        while (word.size() > 1 && measure(word) > width) {
            // A prefix of `fits` characters is accepted, one of `wider` is too wide; a single
            // character is accepted unmeasured. With ten characters of one unit each and a width
            // of 4, middle runs through 5, 3 and 4, and four characters are cut off.
            size_t fits = 1, wider = word.size();
            while (wider - fits > 1) {
                size_t middle = fits + (wider - fits) / 2;
                (measure(word.substr(0, middle)) <= width ? fits : wider) = middle;
            }
            lines.emplace_back(word.substr(0, fits));
            word.remove_prefix(fits);
        }
        // What is left of a cut word stays open, so the next word may still join it.
        line = std::string(word);
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

// Returns a pointer into file, valid only while its topics stay in place, or null if no topic has
// the number. The parser refuses duplicates, so a parsed file has at most one match.
const HelpTopic* find_topic(const HelpFile& file, uint32_t context) {
    for (const HelpTopic& topic : file.topics)
        if (topic.context == context)
            return &topic;
    return nullptr;
}

} // namespace win16::help
