// Compiled resource images that the resource compiler did not make: built by
// hand to reach what the program's own image lacks, damaged on purpose, and
// the program's image mutated at random. A damaged image has no resources,
// and nothing ever reads outside an image.
#include "kernel/module.h"
#include "resources/dialog_template.h"
#include "resources/icon_image.h"
#include "resources/module_resources.h"
#include "resources/resource_image.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

using namespace win16::resources;
using Bytes = std::vector<uint8_t>;

namespace {

// ---- Building images ----

using Id = std::variant<uint16_t, std::u16string>;

// One resource as BuildImage takes it. The data goes in without padding, which BuildImage adds.
struct Entry {
    Id type;
    Id name;
    Bytes data;
};

// Low byte first. Higher bits are dropped, which lets callers pass negative numbers cast to
// unsigned: -5 goes out as 0xFFFB.
void Put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Writes UTF-16 code units and a zero unit, so a surrogate pair takes two units and an empty text
// takes one.
void PutText(Bytes& out, std::u16string_view text) {
    for (char16_t c : text)
        Put16(out, c);
    Put16(out, 0);
}

// The word 0xFFFF announces an ordinal, as no name starts with it: 7 becomes FF FF 07 00. Dialog
// templates write their menu, class and text fields in the same way.
void PutId(Bytes& out, const Id& id) {
    if (const uint16_t* ordinal = std::get_if<uint16_t>(&id)) {
        Put16(out, 0xFFFF);
        Put16(out, *ordinal);
    } else {
        PutText(out, std::get<std::u16string>(id));
    }
}

// Pads to a multiple of four counted from the start of this vector. That matches the position in
// the image only if the vector itself will be placed on such a boundary.
void Align(Bytes& out) {
    while (out.size() % 4)
        out.push_back(0);
}

Bytes BuildImage(const std::vector<Entry>& entries) {
    Bytes out;
    // The image must open with an empty 32-byte entry as its marker: no data, a header of 32, and
    // type and name both ordinal 0. Each 0xFFFF written as 32 bits supplies the ordinal mark and
    // the zero after it.
    Put32(out, 0);
    Put32(out, 32);
    Put32(out, 0xFFFF);
    Put32(out, 0xFFFF);
    out.resize(32, 0);
    for (const Entry& entry : entries) {
        // Type and name are built apart because the header size, which comes before them, depends
        // on their padded length. They start 8 bytes into an aligned header, so padding them alone
        // gives the same result as padding in place.
        Bytes names;
        PutId(names, entry.type);
        PutId(names, entry.name);
        Align(names);
        // The size without padding; a reader has to round it up to find the next header.
        Put32(out, static_cast<uint32_t>(entry.data.size()));
        // Two size fields, the padded names and 16 bytes of fixed fields. For type MYTYPE and name
        // 7 that is 14 + 4 = 18 bytes of names, padded to 20, so 8 + 20 + 16 = 44.
        Put32(out, static_cast<uint32_t>(8 + names.size() + 16));
        out.insert(out.end(), names.begin(), names.end());
        Put32(out, 0);      // data version
        Put16(out, 0x1030); // memory flags
        Put16(out, 0x0409); // language
        Put32(out, 0);      // version
        Put32(out, 0);      // characteristics
        out.insert(out.end(), entry.data.begin(), entry.data.end());
        // The next entry's header must start on a four-byte boundary.
        Align(out);
    }
    return out;
}

// A string block of counted UTF-16 strings (fewer than 16: the rest empty).
Bytes StringBlock(const std::vector<std::u16string>& strings) {
    Bytes out;
    // A block always has 16 slots, and a string's id is 16 * (block - 1) + slot. Each slot is a
    // count and its characters with no terminator, so an empty one is just a zero count. Strings
    // past the sixteenth are ignored.
    for (size_t i = 0; i < 16; ++i) {
        std::u16string s = i < strings.size() ? strings[i] : u"";
        Put16(out, static_cast<uint32_t>(s.size()));
        for (char16_t c : s)
            Put16(out, c);
    }
    return out;
}

// Images must outlive their modules.
HINSTANCE LoadImage(Bytes image) {
    // Keeps each loaded image until the process ends, and push_back leaves the ones already there
    // where they are.
    static std::deque<Bytes> kept;
    static const win16::ModuleDefinition definition = {"TESTRES", "test resources", nullptr, 0};
    kept.push_back(std::move(image));
    return win16::load_module(definition, kept.back());
}

// The buffer is not initialised, so this relies on LoadString writing a terminator even when it
// finds no string. Texts are cut at 63 characters.
std::string Load(HINSTANCE instance, UINT id) {
    char buffer[64];
    LoadString(instance, id, buffer, sizeof buffer);
    return buffer;
}

// A copy, so that tests can damage it without touching the module that the other tests use.
Bytes ProgramImage() {
    std::span<const uint8_t> image =
        win16::find_module(testing_support::program_instance())->resources;
    return Bytes(image.begin(), image.end());
}

// Nothing of the image is reachable through the layer.
void ExpectNoResources(HINSTANCE instance) {
    EXPECT_TRUE(resources_of(instance).entries().empty());
    EXPECT_EQ(FindResource(instance, "Sound", "LWAVE"), 0);
    EXPECT_EQ(Load(instance, 1007), "");
    EXPECT_FALSE(find_dialog(instance, MAKEINTRESOURCE(2003)));
    EXPECT_FALSE(find_icon(instance, MAKEINTRESOURCE(100)));
}

// Offsets of each entry of a good image: where its header and its data start.
struct Layout {
    size_t header, data, data_size;
};

// Parsed entries give only their data, so header positions are worked out from where the previous
// data ends. The image must be a good one, and the data must point into this very vector for the
// subtraction to mean anything.
std::vector<Layout> LayoutOf(const Bytes& image) {
    std::vector<Layout> layout;
    size_t header = 32; // each header follows the padded data of the entry before
    const ResourceImage parsed = ResourceImage::parse(image);
    for (const ResourceEntry& entry : parsed.entries()) {
        size_t data = static_cast<size_t>(entry.data.data() - image.data());
        layout.push_back({header, data, entry.data.size()});
        // Rounds up to a multiple of four: 3 bytes of data at 76 end at 79, so the next header is
        // at 80.
        header = (data + entry.data.size() + 3) / 4 * 4;
    }
    return layout;
}

} // namespace

TEST(ResourceImage, NamesAndTypesAreOrdinalsOrNamesWithoutRegardToCase) {
    HINSTANCE instance = LoadImage(BuildImage({
        {u"MYTYPE", uint16_t{7}, {1, 2, 3}},
        {uint16_t{RT_RCDATA}, u"\u00C9CLAIR", {4, 5}},
        {u"MYTYPE", u"SECOND", {6}},
    }));
    HRSRC seven = FindResource(instance, "#7", "MyType");
    ASSERT_NE(seven, 0);
    // Number sign and ordinal pointer must lead to the same handle, not merely to equal contents.
    EXPECT_EQ(FindResource(instance, MAKEINTRESOURCE(7), "mytype"), seven);
    EXPECT_EQ(SizeofResource(instance, seven), 3u);
    // Latin-1 letters match their other case too ("\xE9" is e acute in ANSI).
    HRSRC eclair = FindResource(instance,
                                "\xE9"
                                "clair",
                                MAKEINTRESOURCE(RT_RCDATA));
    // The three entries have 3, 2 and 1 bytes, so the size alone tells which one was found. The
    // literal above is split because the c after \xE9 would be read as another hex digit.
    EXPECT_EQ(SizeofResource(instance, eclair), 2u);
    EXPECT_EQ(SizeofResource(instance, FindResource(instance, "second", "MYTYPE")), 1u);
    // Ordinal 7 exists only under MYTYPE, and "7" without the number sign is a name that no entry
    // has.
    EXPECT_EQ(FindResource(instance, "#7", MAKEINTRESOURCE(RT_RCDATA)), 0);
    EXPECT_EQ(FindResource(instance, "7", "MYTYPE"), 0);
}

TEST(ResourceImage, StringsComeOutInWindowsAnsi) {
    HINSTANCE instance = LoadImage(BuildImage({
        {uint16_t{RT_STRING}, uint16_t{1},
         StringBlock({u"", u"Caf\u00E9 \u20AC", u"\u4E2D", u"a\U0001F600b"})},
        // Block 2's second string claims more characters than the block holds.
        {uint16_t{RT_STRING}, uint16_t{2}, {1, 0, 'x', 0, 0xFF, 0x7F, 'y', 0}},
    }));
    // Block 1 holds ids 0 to 15. The euro sign is 0x80 in Windows ANSI, not its Unicode value.
    EXPECT_EQ(Load(instance, 1), "Caf\xE9 \x80");
    // A character that the code page lacks becomes a question mark.
    EXPECT_EQ(Load(instance, 2), "?");
    // The surrogate pair counts as one character and gives one question mark, not two.
    EXPECT_EQ(Load(instance, 3), "a?b");
    EXPECT_EQ(Load(instance, 0), "");
    EXPECT_EQ(Load(instance, 15), "");
    // Id 16 is the first slot of block 2 and is intact, so it can still be read. The next slot
    // claims 0x7FFF characters with one left, which makes 17 empty and leaves no way to find where
    // 18 would start.
    EXPECT_EQ(Load(instance, 16), "x");
    EXPECT_EQ(Load(instance, 17), "");
    EXPECT_EQ(Load(instance, 18), "");
}

TEST(ResourceImage, DialogTemplatesOfEveryShape) {
    // Header: style with DS_SETFONT, menu by ordinal, class by name, caption, font;
    // then an item per predefined class, one with an ordinal text and creation data.
    Bytes dialog;
    // DS_SETFONT is bit 0x40. Without it a template has no point size and face name after the
    // caption.
    Put32(dialog, 0x80C800C0);
    Put32(dialog, 0x00000008);
    // The number of items: six from the loop below and the custom one.
    Put16(dialog, 7);
    for (int v : {-5, 6, 100, 50})
        Put16(dialog, static_cast<uint32_t>(v));
    Put16(dialog, 0xFFFF);
    Put16(dialog, 12);
    PutText(dialog, u"MyDialogClass");
    PutText(dialog, u"Caption \u00C4");
    Put16(dialog, 10);
    PutText(dialog, u"Face");
    // Each item takes its class ordinal as its id too, so a mix-up between items would show.
    for (uint16_t cls = 0x80; cls <= 0x85; ++cls) {
        // Every item starts on a four-byte boundary, wherever the text before it ended.
        Align(dialog);
        Put32(dialog, 0x50000000u | cls);
        Put32(dialog, 0);
        for (int v : {1, 2, 3, 4, int{cls}})
            Put16(dialog, static_cast<uint32_t>(v));
        Put16(dialog, 0xFFFF);
        Put16(dialog, cls);
        PutText(dialog, u"t");
        // No creation data.
        Put16(dialog, 0);
    }
    Align(dialog);
    Put32(dialog, 0x50000003);
    Put32(dialog, 0x20);
    // The last of these is the id, and -1 has to come back with its sign.
    for (int v : {0, 0, 0, 0, -1})
        Put16(dialog, static_cast<uint32_t>(v));
    PutText(dialog, u"Custom");
    Put16(dialog, 0xFFFF);
    Put16(dialog, 100);
    // The count of creation bytes, without itself: the 3 that follow.
    Put16(dialog, 3);
    dialog.insert(dialog.end(), {9, 8, 7});

    std::optional<DialogTemplate> parsed = parse_dialog_template(dialog);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->exstyle, 8u);
    EXPECT_EQ(parsed->x, -5);
    EXPECT_EQ(parsed->cy, 50);
    EXPECT_EQ(parsed->menu.ordinal, 12);
    EXPECT_EQ(parsed->window_class.name, "MyDialogClass");
    EXPECT_EQ(parsed->caption, "Caption \xC4");
    EXPECT_EQ(parsed->point_size, 10);
    EXPECT_EQ(parsed->face_name, "Face");
    ASSERT_EQ(parsed->items.size(), 7u);
    // In ordinal order from 0x80, so item i has class 0x80 + i.
    const char* classes[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(parsed->items[i].class_name, classes[i]);
        EXPECT_EQ(parsed->items[i].id, static_cast<int16_t>(0x80 + i));
        EXPECT_EQ(parsed->items[i].text, "t");
    }
    const DialogItem& custom = parsed->items[6];
    EXPECT_EQ(custom.class_name, "Custom");
    EXPECT_EQ(custom.id, -1);
    EXPECT_EQ(custom.exstyle, 0x20u);
    EXPECT_EQ(custom.text, "");
    EXPECT_EQ(custom.text_ordinal, 100);
    EXPECT_EQ(custom.creation_data, (Bytes{9, 8, 7}));

    // Every cut into it, an unknown class ordinal and the extended form are refused.
    for (size_t size = 0; size < dialog.size(); ++size)
        EXPECT_FALSE(parse_dialog_template(std::span(dialog).first(size))) << size;
    Bytes bad_class = dialog;
    // The first item starts on the four-byte boundary after the header's 82
    // bytes; its class ordinal follows 0xFFFF at +18.
    const size_t first_item = 84;
    // Stops the test if a change to the header above moves the item, since the next line would
    // then damage something else.
    ASSERT_EQ(bad_class[first_item + 18], 0xFF);
    // One past the last predefined class, 0x85.
    bad_class[first_item + 20] = 0x86;
    EXPECT_FALSE(parse_dialog_template(bad_class));
    Bytes extended = dialog;
    // The words 1 and 0xFFFF where the style would be are what mark the extended form.
    extended[0] = 1;
    extended[1] = 0;
    extended[2] = 0xFF;
    extended[3] = 0xFF;
    EXPECT_FALSE(parse_dialog_template(extended));
}

TEST(ResourceImage, IconGroupsGiveTheirBestImage) {
    // A 1-bit 16 x 16 image: white where x < 8, transparent in the top half.
    auto small_icon = [] {
        Bytes dib;
        Put32(dib, 40);
        Put32(dib, 16);
        // The height counts colour rows and mask rows together, so 16 rows of picture are stated
        // as 32.
        Put32(dib, 32);
        Put16(dib, 1);
        Put16(dib, 1);
        for (int i = 0; i < 6; ++i)
            Put32(dib, 0);
        // The palette: index 0 is black, index 1 white.
        Put32(dib, 0x00000000);
        Put32(dib, 0x00FFFFFF);
        // A row of 16 bits is padded to 4 bytes. The first byte, 0xFF, sets the leftmost eight
        // pixels to index 1.
        for (int row = 0; row < 16; ++row) // colours, bottom row first
            Put32(dib, 0x000000FF);
        // A set mask bit is transparent. Rows are stored from the bottom, so stored rows 8 to 15
        // are the upper half of the picture.
        for (int row = 0; row < 16; ++row) // mask: the upper rows come last
            Put32(dib, row >= 8 ? 0x0000FFFF : 0);
        return dib;
    }();
    std::optional<IconImage> decoded = decode_icon_image(small_icon);
    ASSERT_TRUE(decoded);
    // The result is 32 x 32, so each source pixel covers a 2 x 2 square. A transparent pixel keeps
    // its colour and only has its alpha cleared.
    EXPECT_EQ(decoded->argb[0], 0x00FFFFFFu);            // top left: transparent white
    EXPECT_EQ(decoded->argb[31 * 32 + 0], 0xFFFFFFFFu);  // bottom left: opaque white
    EXPECT_EQ(decoded->argb[31 * 32 + 31], 0xFF000000u); // bottom right: opaque black
    // (15, 15) comes from source pixel (7, 7), the last one both white and transparent; (16, 16)
    // below comes from (8, 8), black and opaque.
    EXPECT_EQ(decoded->argb[15 * 32 + 15], 0x00FFFFFFu);
    EXPECT_EQ(decoded->argb[16 * 32 + 16], 0xFF000000u);

    // The group lists the small one first; the 32 x 32 one is chosen.
    std::span<const uint8_t> program = resources_of(testing_support::program_instance())
                                           .find(ResourceId{RT_ICON, {}}, ResourceId{1, {}})
                                           ->data;
    Bytes group;
    Put16(group, 0);
    Put16(group, 1);
    Put16(group, 2);
    // The 32 x 32 entry comes second, so simply taking the first would fail the test. Its id 6
    // refers to the program's own image in the module built below.
    for (auto [size, bits, id] : {std::tuple{16, 1, 5}, std::tuple{32, 4, 6}}) {
        group.push_back(static_cast<uint8_t>(size));
        group.push_back(static_cast<uint8_t>(size));
        group.push_back(0);
        group.push_back(0);
        Put16(group, 1);
        Put16(group, static_cast<uint32_t>(bits));
        Put32(group, 0);
        Put16(group, static_cast<uint32_t>(id));
    }
    HINSTANCE instance = LoadImage(BuildImage({
        {uint16_t{RT_ICON}, uint16_t{5}, small_icon},
        {uint16_t{RT_ICON}, uint16_t{6}, Bytes(program.begin(), program.end())},
        {uint16_t{RT_GROUP_ICON}, u"APP", group},
    }));
    std::optional<IconImage> best = find_icon(instance, "app");
    std::optional<IconImage> own = find_icon(testing_support::program_instance(), "#100");
    ASSERT_TRUE(best && own);
    // Equal pixels show that the program's image was chosen and not the small one.
    EXPECT_EQ(best->argb, own->argb);

    // Damaged or unsupported images are refused.
    struct Damage {
        size_t offset;
        uint8_t value;
    };
    for (Damage d : {Damage{0, 12}, Damage{4, 0}, Damage{8, 33}, Damage{12, 2}, Damage{14, 24},
                     Damage{16, 1}, Damage{32, 3}}) {
        Bytes damaged = small_icon;
        damaged[d.offset] = d.value;
        EXPECT_FALSE(decode_icon_image(damaged)) << d.offset;
    }
    // One byte short, which cuts into the last mask row.
    EXPECT_FALSE(decode_icon_image(std::span(small_icon).first(small_icon.size() - 1)));
}

TEST(ResourceImage, DamagedImagesHaveNoResources) {
    const Bytes good = ProgramImage();
    const std::vector<Layout> layout = LayoutOf(good);
    // Makes sure that the first, middle and last entries picked below are different ones.
    ASSERT_GT(layout.size(), 10u);

    std::vector<std::pair<std::string, Bytes>> damaged;
    damaged.push_back({"empty", {}});
    // One byte less than the 32-byte marker entry.
    damaged.push_back({"first entry only, cut", Bytes(good.begin(), good.begin() + 31)});
    Bytes no_marker = good;
    no_marker[8] = 0; // the first entry's type
    damaged.push_back({"no marker entry", no_marker});

    auto set32 = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    // Damage in the middle or at the end must discard the good entries before it as well, not just
    // end the list there.
    for (size_t e : {size_t{0}, layout.size() / 2, layout.size() - 1}) {
        const Layout& entry = layout[e];
        const std::string at = " of entry " + std::to_string(e);
        // Six bytes reach halfway into the header size; fourteen, in the next case, end 6 bytes
        // into the type and name, which start at 8.
        damaged.push_back(
            {"cut in sizes" + at, Bytes(good.begin(), good.begin() + entry.header + 6)});
        damaged.push_back(
            {"cut in names" + at, Bytes(good.begin(), good.begin() + entry.header + 14)});
        // An entry without data has no last byte to lose.
        if (entry.data_size)
            damaged.push_back({"cut in data" + at, Bytes(good.begin(), good.begin() + entry.data +
                                                                           entry.data_size - 1)});
        // The first size wraps round if it is padded in 32 bits: 0xFFFFFFFF + 3 is 2. The last is
        // plausible as a number but cannot fit after the marker and a header.
        for (uint32_t size : {0xFFFFFFFFu, 0x80000000u, static_cast<uint32_t>(good.size())}) {
            Bytes b = good;
            set32(b, entry.header, size);
            damaged.push_back({"data size " + std::to_string(size) + at, b});
        }
        // The true header size, from which the near misses below are made.
        const uint32_t header_size = static_cast<uint32_t>(entry.data - entry.header);
        // The small ones have no room for the fields, the two off by 4 stay aligned but disagree
        // with the names, the one off by 1 is unaligned, and 0xFFFFFFF0 wraps round when added to
        // a 32-bit offset.
        for (uint32_t size :
             {0u, 4u, 8u, header_size - 4, header_size + 4, header_size + 1, 0xFFFFFFF0u}) {
            Bytes b = good;
            set32(b, entry.header + 4, size);
            damaged.push_back({"header size " + std::to_string(size) + at, b});
        }
    }
    // Type and name without their terminators inside the header.
    Bytes unterminated = BuildImage({{u"TYPE", u"NAME", {1, 2, 3, 4}}});
    // Names of 10 bytes each make a 44-byte header at 32. From the type at 40 up to the data at 76
    // every zero byte becomes X, terminators included, so a search for the end of a name has to
    // stop at the header's end by itself.
    for (size_t i = 32 + 8; i < 32 + 44; ++i)
        unterminated[i] = unterminated[i] ? unterminated[i] : 'X';
    damaged.push_back({"unterminated names", unterminated});

    for (auto& [what, image] : damaged) {
        SCOPED_TRACE(what);
        // Checked on the parser alone and then through a loaded module.
        EXPECT_TRUE(ResourceImage::parse(image).entries().empty());
        ExpectNoResources(LoadImage(image));
    }

    // Losing only the last padding loses nothing.
    const Layout& last = layout.back();
    Bytes unpadded(good.begin(), good.begin() + last.data + last.data_size);
    EXPECT_EQ(ResourceImage::parse(unpadded).entries().size(), layout.size());
}

TEST(ResourceImage, RandomDamageNeverReachesOutsideTheImage) {
    const Bytes good = ProgramImage();
    // Damage goes where it matters: headers and the data of everything but the sounds.
    std::vector<std::pair<size_t, size_t>> targets;
    const ResourceImage parsed = ResourceImage::parse(good);
    const std::vector<Layout> layout = LayoutOf(good);
    for (size_t i = 0; i < layout.size(); ++i) {
        targets.push_back({layout[i].header, layout[i].data});
        // The sounds have named types, so their ordinal is zero and their bulk would only draw
        // changes away from data that gets parsed.
        if (parsed.entries()[i].type.ordinal)
            targets.push_back({layout[i].data, layout[i].data + layout[i].data_size});
    }

    // The fixed seed lets a failing round come up again on the next run.
    std::mt19937 random(20240601);
    // Gives 0 to n - 1, so n must not be zero.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    for (int round = 0; round < 300; ++round) {
        Bytes image = good;
        for (size_t changes = 1 + pick(8); changes > 0; --changes) {
            auto [begin, end] = targets[pick(targets.size())];
            // An entry without data gives an empty range, from which nothing can be picked.
            if (end <= begin)
                continue;
            size_t at = begin + pick(end - begin);
            // Mostly values at the edges of signed and unsigned bytes, which upset sizes and
            // counts more often than a random byte would.
            const uint8_t values[] = {0x00, 0xFF, 0x7F, 0x80, static_cast<uint8_t>(pick(256))};
            image[at] = values[pick(std::size(values))];
        }
        // About one round in eight also cuts the image, possibly to nothing.
        if (pick(8) == 0)
            image.resize(pick(image.size()));

        SCOPED_TRACE("round " + std::to_string(round));
        HINSTANCE instance = LoadImage(image);
        // LoadImage kept a copy of its own, so the bounds come from the module and not from the
        // local image.
        std::span<const uint8_t> kept = win16::find_module(instance)->resources;
        for (const ResourceEntry& entry : resources_of(instance).entries()) {
            ASSERT_GE(entry.data.data(), kept.data());
            // Data may end exactly where the image ends.
            ASSERT_LE(entry.data.data() + entry.data.size(), kept.data() + kept.size());
        }
        for (const char* type : {"LWAVE", "RWAVE", "TWAVE", "BWAVE"}) {
            // Damage may have removed the entry. The handle is then 0 and goes through the
            // remaining calls all the same.
            HRSRC found = FindResource(instance, "Sound", type);
            HGLOBAL loaded = LoadResource(instance, found);
            auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
            if (bytes) {
                ASSERT_GE(bytes, kept.data());
                ASSERT_LE(bytes + SizeofResource(instance, found), kept.data() + kept.size());
                // Only a lock that succeeded is undone.
                GlobalUnlock(loaded);
            }
            FreeResource(loaded);
        }
        for (UINT id = 1000; id < 1010; ++id) {
            char buffer[32];
            INT length = LoadString(instance, id, buffer, sizeof buffer);
            // Whatever the damage, the length must lie within the buffer and the terminator
            // directly behind the text.
            ASSERT_GE(length, 0);
            ASSERT_LT(length, 32);
            ASSERT_EQ(buffer[length], '\0');
        }
        // Whether a dialog or the icon is still found depends on the damage, so the results are
        // not looked at; the calls only have to return.
        for (int id = 2000; id <= 2003; ++id)
            find_dialog(instance, MAKEINTRESOURCE(id));
        find_icon(instance, MAKEINTRESOURCE(100));
    }
}
