/*
 * Maps a bare ANSI file name to a host path and loads the help file found there. load_help_file
 * runs the whole chain: the name is checked, the search folders are tried in order, the match is
 * read up to a size cap and the bytes go to parse_help_file. Each stage reports failure by
 * returning nothing, and load_help_file words the message or puts the path in front of it. The
 * folder list is built anew on each search, so a changed configuration takes effect at once.
 */
#include "help/help_locator.h"

#include "core/config.h"
#include "text/ansi.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace win16::help {
namespace {

// The program's folder, from the kernel's link to the running executable
// (which names it with every symbolic link resolved).
fs::path program_folder() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path();
}

// The folder's entry that matches `ansi_name`, if any.
std::optional<std::string> match_in(const std::string& folder, std::string_view ansi_name) {
    std::string wanted = text::ansi_to_utf8(ansi_name);
    std::optional<std::string> best;
    std::error_code error;
    // A folder that cannot be opened sets `error` and ends the loop, so it counts as holding no
    // match rather than throwing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (text::compare_no_case(text::utf8_to_ansi(entry), ansi_name) != 0)
            continue;
        std::error_code status_error;
        if (!fs::is_regular_file(it->path(), status_error))
            continue;
        if (entry == wanted)
            return it->path().string();
        // Keeping the smallest name makes the result independent of directory order: asked for
        // "Foo.hlp", with "foo.hlp" and "FOO.HLP" present, it gives "FOO.HLP".
        if (!best || entry < fs::path(*best).filename().string())
            best = it->path().string();
    }
    return best;
}

std::optional<std::string> read_capped(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    // One byte over the limit, so that an oversized file still arrives too long for the parser
    // instead of being cut to a size it accepts.
    std::string content(max_file_size + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // A file shorter than the buffer sets both the fail and the end-of-file bits, which is the
    // normal case. Failure without end of file, as when the file did not open, is an error.
    if (in.bad() || (!in && !in.eof())) {
        if (error)
            *error = path + ": cannot be read";
        return std::nullopt;
    }
    content.resize(static_cast<size_t>(in.gcount()));
    return content;
}

} // namespace

// The explicit length 4 keeps the NUL in the set, where a view made from the literal alone would
// stop. ".." is refused anywhere, so "A..B.HLP" fails too.
bool is_bare_file_name(std::string_view ansi_name) {
    // ':' would name a drive on Windows ("C:X.HLP"); NUL cannot be in a name.
    return !ansi_name.empty() &&
           ansi_name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos &&
           ansi_name.find("..") == std::string_view::npos;
}

std::vector<std::string> help_search_path() {
    std::vector<std::string> folders;
    if (fs::path own = program_folder(); !own.empty()) {
        folders.push_back(own.string());
        folders.push_back((own / WIN16_DATA_FROM_PROGRAM).lexically_normal().string());
    }
    if (!config().windir.empty())
        folders.push_back(config().windir);
    return folders;
}

std::optional<std::string> find_file_in(const std::vector<std::string>& folders,
                                        std::string_view ansi_name) {
    if (!is_bare_file_name(ansi_name))
        return std::nullopt;
    // Folder order outranks spelling: an inexact match in an earlier folder beats an exact one in
    // a later folder.
    for (const std::string& folder : folders)
        if (std::optional<std::string> path = match_in(folder, ansi_name))
            return path;
    return std::nullopt;
}

std::optional<std::string> find_help_file(std::string_view ansi_name) {
    return find_file_in(help_search_path(), ansi_name);
}

std::optional<HelpFile> load_help_file(std::string_view ansi_name, std::string* error) {
    std::optional<std::string> path = find_help_file(ansi_name);
    if (!path) {
        if (error)
            *error = "\"" + std::string(ansi_name) + "\": " +
                     (is_bare_file_name(ansi_name) ? "no help file of that name"
                                                   : "not a bare file name");
        return std::nullopt;
    }
    std::optional<std::string> content = read_capped(*path, error);
    if (!content)
        return std::nullopt;
    std::string parse_error;
    std::optional<HelpFile> file = parse_help_file(*content, &parse_error);
    if (!file && error)
        *error = *path + ": " + parse_error;
    return file;
}

} // namespace win16::help
