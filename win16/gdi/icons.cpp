// LoadIcon, DrawIcon.
#include "gdi/icons.h"

#include "core/faults.h"
#include "core/handle_table.h"
#include "core/trace.h"
#include "gdi/device_context.h"
#include "resources/resource_id.h"
#include "resources/system_icons.h"
#include "text/ansi.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace win16::gdi {
namespace {

using resources::IconImage;

// An icon as LoadIcon was asked for it: ordinals and names (without regard to
// case) of one module.
struct IconKey {
    HINSTANCE instance = 0;
    // Keeps ordinals and names apart in the key: an ordinal leaves the name empty, a name leaves
    // -1 here.
    int ordinal = -1; // -1: named
    std::string name; // upper case

    // Gives std::map its order: instance, then ordinal, then name.
    auto operator<=>(const IconKey&) const = default;
};

IconKey key_of(HINSTANCE instance, const resources::ResourceId& id) {
    IconKey key{instance, id.ordinal ? *id.ordinal : -1, {}};
    // Folding case here makes "Main" and "MAIN" one key, and so one handle.
    if (!id.ordinal)
        std::transform(id.name.begin(), id.name.end(), std::back_inserter(key.name), [](char c) {
            return static_cast<char>(text::to_upper(static_cast<unsigned char>(c)));
        });
    return key;
}

std::optional<IconImage> system_picture(const resources::ResourceId& id) {
    // System icons are known by ordinal only, so a name finds nothing without an instance.
    if (!id.ordinal)
        return std::nullopt;
    const resources::SystemIconPixels* pixels = resources::system_icon(*id.ordinal);
    if (!pixels)
        return std::nullopt;
    IconImage image;
    std::copy(pixels->begin(), pixels->end(), image.argb.begin());
    return image;
}

// Icons live for the whole run: a handle once given out stays valid, as
// Windows keeps a resource icon while its module is loaded.
class IconStore {
  public:
    // Looks in loaded_ first, so that a repeated request gets its old handle and no second copy of
    // the picture. Only successes are remembered: after a failure the next call searches again.
    HICON load(HINSTANCE instance, LPCSTR name) {
        resources::ResourceId id = resources::ResourceId::from_argument(name);
        // An id without an ordinal does not compare equal to 0, so names pass this test.
        if (id.empty() || id.ordinal == 0)
            return 0;
        IconKey key = key_of(instance, id);
        if (auto it = loaded_.find(key); it != loaded_.end())
            return it->second;
        std::optional<IconImage> image =
            instance ? resources::find_icon(instance, name) : system_picture(id);
        if (!image)
            return 0;
        HICON icon = table_.add(std::move(*image));
        // With a full table the handle is 0; storing that would make the failure permanent for
        // this key.
        if (icon)
            loaded_.emplace(std::move(key), icon);
        return icon;
    }

    const IconImage* find(HICON icon) const { return table_.get(icon); }

  private:
    // Owns the pictures; loaded_ only maps keys to handles in it. Nothing is taken out of either,
    // which is what keeps handles valid.
    HandleTable<IconImage> table_;
    std::map<IconKey, HICON> loaded_;
};

IconStore& store() {
    // Built at the first call and shared by loading, lookup and drawing, so they agree on what a
    // handle means.
    static IconStore icons;
    return icons;
}

} // namespace

HICON load_icon(HINSTANCE instance, LPCSTR name) {
    return store().load(instance, name);
}

const IconImage* icon_pixels(HICON icon) {
    return store().find(icon);
}

bool draw_icon(HDC hdc, Point at, HICON icon) {
    DeviceContext* dc = find_dc(hdc);
    const IconImage* image = icon_pixels(icon);
    if (!dc || !image)
        return false;
    Painter painter = dc->painter();
    for (int y = 0; y < IconImage::size; ++y) {
        for (int x = 0; x < IconImage::size; ++x) {
            // Rows follow each other from the top: with a size of 32, x = 3 and y = 2 is pixel 67.
            uint32_t pixel = image->argb[static_cast<size_t>(y * IconImage::size + x)];
            Point p{at.x + x, at.y + y};
            uint32_t colour = pixel & 0x00FFFFFFu;
            // The top byte is a switch, not a blend: any value but 0 sets the colour outright.
            // With 0 there, black leaves the screen alone and other colours are XORed in: 0xFFFFFF
            // over 0x123456 gives 0xEDCBA9.
            if (pixel >> 24) {
                painter.set_pixel(p, colour);
            } else if (colour != 0) {
                // Under the mask, a colour other than black inverts the screen, as in Windows.
                if (std::optional<uint32_t> under = painter.pixel(p))
                    painter.set_pixel(p, *under ^ colour);
            }
        }
    }
    // Also true when the clip hid every pixel; false is kept for a bad context or icon.
    return true;
}

} // namespace win16::gdi

using namespace win16;

HICON WINAPI LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName) {
    trace::Call call("LoadIcon", hInstance, lpIconName);
    // Tested after the trace call is set up, so a forced failure is traced with its result like a
    // real one.
    if (faults::should_fail("LoadIcon"))
        return call.result(HICON{0});
    return call.result(gdi::load_icon(hInstance, lpIconName));
}

BOOL WINAPI DrawIcon(HDC hdc, INT x, INT y, HICON hIcon) {
    trace::Call call("DrawIcon", hdc, x, y, hIcon);
    return call.result(BOOL{gdi::draw_icon(hdc, {x, y}, hIcon)});
}
