// The parser of the compiled resource image, fed damaged .res images, and
// the parsers of what it holds: dialog templates, icon images and string
// blocks. Every entry lies inside the image and is found again by its type
// and name; nothing read from an entry reaches outside it.
#include "fuzz_input.h"

#include "resources/byte_reader.h"
#include "resources/dialog_template.h"
#include "resources/icon_image.h"
#include "resources/resource_image.h"
#include "text/ansi.h"

#include <string>

namespace {

using namespace win16::resources;

bool is(const ResourceId& id, uint16_t ordinal) {
    return id.ordinal && *id.ordinal == ordinal;
}

// A string block: 16 counted UTF-16 strings, as LoadString reads them.
void read_string_block(std::span<const uint8_t> data) {
    ByteReader in(data);
    for (int i = 0; i < 16 && in.ok(); ++i) {
        std::u16string units;
        for (uint16_t length = in.u16(); length > 0 && in.ok(); --length)
            units += static_cast<char16_t>(in.u16());
        std::string ansi = win16::text::utf16_to_ansi(units);
        FUZZ_REQUIRE(ansi.size() <= units.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> image(data, size);
    ResourceImage parsed = ResourceImage::parse(image);
    for (const ResourceEntry& entry : parsed.entries()) {
        FUZZ_REQUIRE(entry.data.empty() || (entry.data.data() >= data &&
                                            entry.data.data() + entry.data.size() <= data + size));
        const ResourceEntry* found = parsed.find(entry.type, entry.name);
        FUZZ_REQUIRE(found != nullptr && found->type.matches(entry.type) &&
                     found->name.matches(entry.name));
        FUZZ_REQUIRE(found <= &entry); // the first of that type and name
        if (is(entry.type, 5)) {       // RT_DIALOG
            if (auto dialog = parse_dialog_template(entry.data))
                for (const DialogItem& item : dialog->items)
                    FUZZ_REQUIRE(item.creation_data.size() <= entry.data.size());
        } else if (is(entry.type, 3)) { // RT_ICON
            decode_icon_image(entry.data);
        } else if (is(entry.type, 6)) { // RT_STRING
            read_string_block(entry.data);
        }
    }
    return 0;
}
