/*
 * Keeps the table of live device contexts, from which every handle is made and looked up. A
 * context's clip is derived from its target and own_clip, so update_clip has to run after either
 * changes. delete_dc with kept and reopen_dc move a context out of the table and back, which saves
 * deriving that clip again.
 */
#include "gdi/dc.h"

#include "core/handle_table.h"
#include "gdi/device_context.h"
#include "gdi/objects.h"

namespace win16::gdi {
namespace {

HandleTable<DeviceContext>& contexts() {
    static HandleTable<DeviceContext> table;
    return table;
}

// What a new context holds: the default objects, colours and position.
void set_defaults(DeviceContext& dc) {
    ObjectTable& table = objects();
    dc.pen = table.stock(BLACK_PEN);
    dc.brush = table.stock(WHITE_BRUSH);
    dc.font = table.stock(SYSTEM_FONT);
    dc.palette = table.stock(DEFAULT_PALETTE);
    dc.text_colour = RGB(0, 0, 0);
    dc.background_colour = RGB(255, 255, 255);
    dc.background_mode = OPAQUE;
    dc.position = {};
}

} // namespace

// Needs a target with a device, which create_dc and retarget_dc check first.
void DeviceContext::update_clip() {
    clip = target.clip;
    clip.intersect(target.device->bounds());
    if (own_clip) {
        // A copy is shifted, so own_clip stays relative to the origin and survives a retarget: a
        // clip from (0, 0) to (10, 10) with the origin at (100, 50) covers (100, 50) to (110, 60)
        // on the screen.
        Region own = *own_clip;
        own.offset(target.origin.x, target.origin.y);
        clip.intersect(own);
    }
}

HDC create_dc(const DcTarget& target) {
    if (!target.device)
        return 0;
    DeviceContext dc;
    dc.target = target;
    set_defaults(dc);
    dc.update_clip();
    return contexts().add(std::move(dc));
}

HDC reopen_dc(std::optional<DeviceContext>& kept) {
    if (!kept)
        return 0;
    set_defaults(*kept);
    // Without an own clip the kept clip already equals a fresh one.
    if (kept->own_clip) {
        kept->own_clip.reset();
        kept->update_clip();
    }
    HDC dc = contexts().add(std::move(*kept));
    // Moving from the optional leaves it engaged, so it is emptied by hand to mark the context as
    // used up.
    kept.reset();
    return dc;
}

bool delete_dc(HDC handle, std::optional<DeviceContext>& kept) {
    // A stale handle leaves kept empty, whatever it held before.
    kept = contexts().take(handle);
    return kept.has_value();
}

bool retarget_dc(HDC handle, const DcTarget& target) {
    DeviceContext* dc = find_dc(handle);
    if (!dc || !target.device)
        return false;
    dc->target = target;
    dc->update_clip();
    return true;
}

bool delete_dc(HDC handle) {
    return contexts().remove(handle);
}

DeviceContext* find_dc(HDC handle) {
    return contexts().get(handle);
}

bool is_selected_anywhere(HGDIOBJ object) {
    bool selected = false;
    contexts().for_each([&](uint16_t, const DeviceContext& dc) {
        if (dc.pen == object || dc.brush == object || dc.font == object || dc.palette == object)
            selected = true;
    });
    return selected;
}

} // namespace win16::gdi
