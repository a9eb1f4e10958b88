/*
 * Starts sway on its headless backend for a test and reads back what it shows. start() writes a
 * configuration into a private runtime folder, launches sway and waits first for its two sockets,
 * then for its background. After that run() starts each tool with an environment built from that
 * folder and those sockets. Questions about outputs and windows go through swaymsg and the small
 * JSON reader here; pictures go through grim and a PNG file in a folder that lives for one call.
 * start() has to succeed before the tools can be used.
 */
#include "support/wayland_desktop.h"

#include "support/plain_user.h"

#include <png.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {
namespace {

// Just enough JSON for swaymsg's answers.
struct Json {
    // A fresh value is Null. number serves two kinds: the value of a Number, and 1 or 0 for a
    // Bool.
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> fields;

    // The first field wins when a name comes twice. The pointer leads into this node's own fields,
    // so it is good only while the node lives unchanged.
    const Json* get(const std::string& key) const {
        for (const auto& [name, value] : fields)
            if (name == key)
                return &value;
        return nullptr;
    }
    // A field that is missing, null or of another kind reads as "", which lets collect_views()
    // test app_id without asking whether it is there.
    std::string str(const std::string& key) const {
        const Json* v = get(key);
        return v && v->kind == Kind::String ? v->text : "";
    }
    // Cuts off a fraction (12.9 gives 12), and gives 0 for anything that is not a number, true
    // included.
    int num(const std::string& key) const {
        const Json* v = get(key);
        return v && v->kind == Kind::Number ? static_cast<int>(v->number) : 0;
    }
};

// A recursive descent reader: value() looks at the next character to choose the kind and calls
// itself for members. It keeps a reference to the text, so the text must outlive it; i_ is the
// next character not yet read. What follows the first complete value is not looked at.
class JsonReader {
  public:
    explicit JsonReader(const std::string& text) : s_(text) {}
    std::optional<Json> read() {
        Json v;
        if (!value(v))
            return std::nullopt;
        return v;
    }

  private:
    void blank() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
            ++i_;
    }
    bool string(std::string& out) {
        // At the end of the text this reads the string's closing null character, which is no
        // quote, so the answer is false.
        if (s_[i_++] != '"')
            return false;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c == '\\' && i_ < s_.size()) {
                char e = s_[i_++];
                if (e == 'u') { // only ASCII names matter here
                    out += '?';
                    i_ += 4;
                    continue;
                }
                // Other escaped characters stand for themselves, so an escaped quote is kept and
                // does not end the string.
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
            }
            out += c;
        }
        // Steps over the closing quote; false when the text ended before one came.
        return i_++ < s_.size();
    }
    // Leaves i_ just behind the value it read. On false, v may be half filled; read() then drops
    // it.
    bool value(Json& v) {
        blank();
        if (i_ >= s_.size())
            return false;
        char c = s_[i_];
        if (c == '{') {
            v.kind = Json::Kind::Object;
            ++i_;
            // The blank() at the start lets "{ }" pass as empty. A comma is skipped when it is
            // there but not asked for, here and in arrays, so "[1 2]" reads as two items.
            for (blank(); i_ < s_.size() && s_[i_] != '}';) {
                std::string key;
                Json item;
                if (!string(key))
                    return false;
                blank();
                if (i_ >= s_.size() || s_[i_++] != ':' || !value(item))
                    return false;
                v.fields.emplace_back(std::move(key), std::move(item));
                blank();
                if (i_ < s_.size() && s_[i_] == ',')
                    ++i_, blank();
            }
            return i_++ < s_.size();
        }
        if (c == '[') {
            v.kind = Json::Kind::Array;
            ++i_;
            for (blank(); i_ < s_.size() && s_[i_] != ']';) {
                Json item;
                if (!value(item))
                    return false;
                v.items.push_back(std::move(item));
                blank();
                if (i_ < s_.size() && s_[i_] == ',')
                    ++i_, blank();
            }
            return i_++ < s_.size();
        }
        if (c == '"') {
            v.kind = Json::Kind::String;
            return string(v.text);
        }
        for (const char* word : {"true", "false", "null"})
            if (s_.compare(i_, std::strlen(word), word) == 0) {
                v.kind = word[0] == 'n' ? Json::Kind::Null : Json::Kind::Bool;
                v.number = word[0] == 't';
                i_ += std::strlen(word);
                return true;
            }
        // Takes the longest run of characters that a number may hold and leaves the rest to stod:
        // "-1.5e3," takes six characters and gives -1500.
        size_t end = i_;
        while (end < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[end])) || std::strchr("+-.eE", s_[end])))
            ++end;
        if (end == i_)
            return false;
        v.kind = Json::Kind::Number;
        v.number = std::stod(s_.substr(i_, end - i_));
        i_ = end;
        return true;
    }

    const std::string& s_;
    size_t i_ = 0;
};

// Walks the tree depth first. output is the name of the nearest output above the node, and
// floating stays true for everything below a floating_nodes list. A node without an app_id adds no
// view, but its children are still visited.
void collect_views(const Json& node, const std::string& output, std::vector<SwayView>& views,
                   bool floating) {
    std::string type = node.str("type");
    std::string here = type == "output" ? node.str("name") : output;
    if ((type == "con" || type == "floating_con") && !node.str("app_id").empty()) {
        SwayView v;
        v.app_id = node.str("app_id");
        v.name = node.str("name");
        v.output = here;
        if (const Json* rect = node.get("rect")) {
            v.x = rect->num("x"), v.y = rect->num("y");
            v.width = rect->num("width"), v.height = rect->num("height");
        }
        v.fullscreen = node.num("fullscreen_mode") != 0;
        v.floating = floating;
        views.push_back(v);
    }
    for (const char* list : {"nodes", "floating_nodes"})
        if (const Json* children = node.get(list))
            for (const Json& child : children->items)
                collect_views(child, here, views,
                              floating || std::string(list) == "floating_nodes");
}

// Nothing both when swaymsg fails and when its answer cannot be read as JSON.
std::optional<Json> sway_answer(const WaylandDesktop& desktop, const std::string& type) {
    std::string out;
    if (desktop.run({"swaymsg", "-r", "-t", type}, &out) != 0)
        return std::nullopt;
    return JsonReader(out).read();
}

std::optional<Screenshot> read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    // Set between the two libpng calls: the first has read the size from the header, the second
    // decodes into this format. The buffer must have its full size by then.
    image.format = PNG_FORMAT_BGRA; // little-endian 0xAARRGGBB words
    Screenshot shot;
    shot.width = static_cast<int>(image.width);
    shot.height = static_cast<int>(image.height);
    shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height);
    if (!png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Drops the alpha byte, so that 0xFF336699 compares equal to the colour 0x336699.
    for (uint32_t& p : shot.rgb)
        p &= 0xFFFFFF;
    return shot;
}

} // namespace

int Screenshot::count(uint32_t colour) const {
    int n = 0;
    for (uint32_t p : rgb)
        n += p == colour;
    return n;
}

std::string missing_wayland_tools() {
    std::string missing;
    for (const char* tool : {"sway", "swaymsg", "swaybg", "grim", "wtype"})
        if (!on_path(tool))
            missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing;
}

// sway goes first, so that any children it leaves behind are there for reap_orphans() to find. The
// runtime folder is a member and goes after this body, when sway no longer needs it.
WaylandDesktop::~WaylandDesktop() {
    sway_.reset();
    reap_orphans();
}

std::string WaylandDesktop::start(int width, int height, uint32_t background) {
    std::string why;
    std::optional<User> user = plain_user(why);
    if (!user)
        return why;
    user_ = *user;
    background_ = background;
    runtime_ = std::make_unique<TempDir>("quivera-wayland");
    char colour[16];
    // Padded to six digits, as sway expects: 0x0000FF becomes #0000FF.
    std::snprintf(colour, sizeof colour, "#%06X", background);
    runtime_->write("sway.conf", "xwayland disable\n"
                                 "output * bg " +
                                     std::string(colour) + " solid_color\n" +
                                     "output HEADLESS-1 resolution " + std::to_string(width) + "x" +
                                     std::to_string(height) + "\n");
    // Handed over only after sway.conf is written, so that the file goes to the user too. The
    // runtime folder must belong to the user and be closed to others, hence owner_all (0700).
    runtime_->give_to(user_);
    std::filesystem::permissions(runtime_->path(), std::filesystem::perms::owner_all);
    // The headless backend makes outputs in memory and pixman draws them in software, so neither a
    // graphics card nor a seat is needed.
    sway_ = std::make_unique<ChildProcess>(
        ChildSpec{.argv = {"sway", "-c", runtime_->file("sway.conf")},
                  .env = {{"XDG_RUNTIME_DIR", runtime_->path()},
                          {"HOME", runtime_->path()},
                          {"PATH", "/usr/local/bin:/usr/bin:/bin"},
                          {"WLR_BACKENDS", "headless"},
                          {"WLR_LIBINPUT_NO_DEVICES", "1"},
                          {"WLR_RENDERER", "pixman"}},
                  .clean_env = true,
                  .user = user_});
    if (!sway_->error().empty())
        return sway_->error();
    // Its sockets come in the runtime folder once it listens.
    auto find = [this](const std::string& prefix, const std::string& suffix) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(runtime_->path(), ignored)) {
            std::string name = entry.path().filename();
            // The socket test matters when the suffix is empty: the lock file wayland-1.lock also
            // begins with "wayland-", but is a plain file.
            if (name.rfind(prefix, 0) == 0 && name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                entry.is_socket())
                return name;
        }
        return std::string();
    };
    // Also ends when sway has exited, so that a bad start is reported at once and not after ten
    // seconds. That is why running() is asked again below.
    bool up = wait_until(
        [&] {
            socket_ = find("wayland-", "");
            ipc_ = find("sway-ipc.", ".sock");
            return (!socket_.empty() && !ipc_.empty()) || !sway_->running();
        },
        milliseconds(10000));
    if (!up || !sway_->running())
        return "sway did not start: " + sway_->err();
    // SWAYSOCK needs the full path. socket_ stays a bare name, since clients look up
    // WAYLAND_DISPLAY in XDG_RUNTIME_DIR.
    ipc_ = runtime_->file(ipc_);
    // The background is drawn once swaybg has come.
    bool drawn = wait_until(
        [&] {
            // Every pixel has to match, 1024 * 768 = 786432 of them at the default size, so a
            // screen drawn in part does not pass.
            std::optional<Screenshot> shot = screenshot("HEADLESS-1");
            return shot && shot->count(background_) == shot->width * shot->height;
        },
        milliseconds(10000), milliseconds(50));
    return drawn ? "" : "sway's background did not come: " + sway_->err();
}

ChildSpec WaylandDesktop::on_desktop(ChildSpec spec) const {
    spec.clean_env = true;
    spec.user = user_;
    std::map<std::string, std::string> env = {{"XDG_RUNTIME_DIR", runtime_->path()},
                                              {"WAYLAND_DISPLAY", socket_},
                                              {"SWAYSOCK", ipc_},
                                              {"HOME", runtime_->path()},
                                              {"PATH", "/usr/local/bin:/usr/bin:/bin"}};
    // The caller's settings are written last and win over the desktop's. The user and the clean
    // environment are not the caller's to choose.
    for (auto& [name, value] : spec.env)
        env[name] = value;
    spec.env = env;
    return spec;
}

// -1 stands for a tool that could not be started as well as for one with no exit status after 20
// seconds. In the second case out still gets what it had written; in the first it is left alone.
int WaylandDesktop::run(const std::vector<std::string>& argv, std::string* out) const {
    ChildProcess child(on_desktop({.argv = argv}));
    if (!child.error().empty())
        return -1;
    std::optional<int> status = child.wait_exit(milliseconds(20000));
    if (out)
        *out = child.out();
    return status.value_or(-1);
}

// An empty list can also mean that swaymsg failed.
std::vector<std::string> WaylandDesktop::outputs() const {
    std::vector<std::string> names;
    if (std::optional<Json> list = sway_answer(*this, "get_outputs"))
        for (const Json& output : list->items)
            names.push_back(output.str("name"));
    return names;
}

// The new output is known only by the list growing, say from one name to two; the last name is
// then taken as the new one. So no other output may be added meanwhile.
std::string WaylandDesktop::add_output() {
    size_t before = outputs().size();
    if (run({"swaymsg", "create_output"}) != 0)
        return "";
    std::vector<std::string> now;
    if (!wait_until([&] { return (now = outputs()).size() > before; }, milliseconds(5000)))
        return "";
    std::string name = now.back();
    // Its background, before anything is drawn over it.
    wait_until(
        [&] {
            std::optional<Screenshot> shot = screenshot(name);
            return shot && shot->count(background_) == shot->width * shot->height;
        },
        milliseconds(5000), milliseconds(50));
    return name;
}

std::vector<SwayView> WaylandDesktop::views() const {
    std::vector<SwayView> views;
    if (std::optional<Json> tree = sway_answer(*this, "get_tree"))
        collect_views(*tree, "", views, false);
    return views;
}

// grim runs as the desktop's user, so the folder must be that user's for the file to be written.
// The picture is read before dir goes out of scope.
std::optional<Screenshot> WaylandDesktop::screenshot(const std::string& output) const {
    TempDir dir("quivera-grim");
    dir.give_to(user_);
    std::string file = dir.file("shot.png");
    if (run({"grim", "-o", output, file}) != 0)
        return std::nullopt;
    return read_png(file);
}

std::optional<Screenshot> WaylandDesktop::screenshot(const SwayView& view) const {
    TempDir dir("quivera-grim");
    dir.give_to(user_);
    std::string file = dir.file("shot.png");
    // grim's form for an area: a 640x480 view at 100,50 gives "100,50 640x480". It cuts from the
    // finished screen, so whatever covers the window is in the picture too.
    std::string area = std::to_string(view.x) + "," + std::to_string(view.y) + " " +
                       std::to_string(view.width) + "x" + std::to_string(view.height);
    if (run({"grim", "-g", area, file}) != 0)
        return std::nullopt;
    return read_png(file);
}

// The key goes to whichever window has the focus. True says that wtype succeeded, not that the
// client has acted on the key.
bool WaylandDesktop::press_key(const std::string& name) const {
    // wtype brings a new virtual keyboard: a pause first lets the client
    // with the focus take it in before the key comes.
    return run({"wtype", "-s", "200", "-k", name}) == 0;
}

} // namespace testing_support
