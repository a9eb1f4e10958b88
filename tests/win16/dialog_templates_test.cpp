// The program's four dialog templates, read back from its compiled resources
// field by field: what the resource script says must be what the dialogs
// were designed as.
#include "resources/dialog_template.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using win16::resources::DialogTemplate;
using win16::resources::find_dialog;

namespace {

// A table of expected dialogs is held against what find_dialog reads from the program's resources.
// The first test walks the table, comparing each dialog's own fields and then its controls one by
// one, and works out from the controls how large the dialog has to be. Controls are matched by
// position, not by id, so a control added or moved in the resource script needs the same change at
// the same place in the table. The second test covers the lookup itself: which names find a dialog
// and which must find nothing.
struct Control {
    // -1 marks a control that nobody addresses, and several in one dialog may have it.
    int id;
    const char* class_name;
    // The complete style as stored, with WS_CHILD and WS_VISIBLE included.
    uint32_t style;
    // In dialog units, quarters of the font's average width and eighths of its height, not pixels.
    int x, y, cx, cy;
    const char* text;
};

// What one dialog should be. Values common to all four, such as the point size and the lack of a
// menu, are not kept here but written into the test.
struct Dialog {
    int resource;
    uint32_t style;
    int x, y, cx;
    int cy; // 0: high enough for the controls, decided by the script
    const char* caption;
    const char* face_name;
    // In template order, which is also the order in which the dialog manager creates them and Tab
    // visits them.
    std::vector<Control> controls;
};

// WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
constexpr uint32_t password_dialog = 0x80C800C0;
// WS_CHILD | WS_VISIBLE and, in order: SS_LEFT | WS_GROUP; ES_PASSWORD | WS_BORDER |
// WS_TABSTOP; BS_DEFPUSHBUTTON | WS_TABSTOP; BS_PUSHBUTTON | WS_TABSTOP; SS_ICON
constexpr uint32_t label = 0x50020000, password_field = 0x50810020, default_button = 0x50010001,
                   button = 0x50010000, icon = 0x50000003;

// Ids are unique only within a dialog: 106 is an edit field in 2000 and a button in 2003, and 108
// is an icon in 2001 and a button in 2003.
const Dialog dialogs[] = {
    {2000,
     password_dialog,
     8,
     16,
     174,
     79,
     "Change Password",
     "MS Sans Serif",
     {
         {100, "STATIC", label, 4, 3, 80, 14, "&Old Password:"},
         {104, "EDIT", password_field, 84, 3, 80, 14, ""},
         {101, "STATIC", label, 4, 21, 80, 14, "&New Password:"},
         {105, "EDIT", password_field, 84, 21, 80, 14, ""},
         {102, "STATIC", label, 4, 39, 80, 14, "&Retype New Password:"},
         {106, "EDIT", password_field, 84, 39, 80, 14, ""},
         {1, "BUTTON", default_button, 4, 59, 40, 14, "OK"},
         {109, "BUTTON", button, 64, 59, 40, 14, "&Help"},
         {2, "BUTTON", button, 124, 59, 40, 14, "Cancel"},
     }},
    {2001,
     password_dialog,
     250,
     175,
     172,
     0,
     "<name of screensaver>",
     "MS Sans Serif",
     {
         {-1, "STATIC", label, 31, 3, 140, 40,
          "The screen saver you are using is password protected.  You must type in the screen "
          "saver password to turn off the screen saver."},
         {103, "STATIC", label, 31, 45, 40, 14, "Password:"},
         {107, "EDIT", password_field, 71, 45, 80, 14, ""},
         {1, "BUTTON", default_button, 31, 66, 40, 14, "OK"},
         {2, "BUTTON", button, 111, 66, 40, 14, "Cancel"},
         {108, "STATIC", icon, 3, 3, 18, 20, ""},
     }},
    {2002,
     password_dialog,
     8,
     16,
     174,
     79,
     "<name of screen saver>",
     "MS Sans Serif",
     {
         {108, "STATIC", icon, 3, 3, 0, 0, ""},
         {-1, "STATIC", label, 40, 3, 130, 40,
          "Incorrect password;\n\nCheck your screen saver password and try again."},
         {1, "BUTTON", default_button, 70, 50, 40, 14, "OK"},
     }},
    {2003,
     0x90C800C0,
     34,
     32,
     220,
     0,
     "Quivera Setup",
     "Helv",
     {
         {106, "BUTTON", 0x50030003, 160, 62, 35, 16, "Sound"},
         {1, "BUTTON", 0x50030001, 160, 8, 54, 16, "OK"},
         {2, "BUTTON", 0x50010000, 160, 26, 54, 16, "Cancel"},
         {-1, "BUTTON", 0x50000007, 4, 83, 148, 30, "Password Options"},
         {109, "BUTTON", 0x50010000, 87, 92, 61, 16, "&Set Password..."},
         {108, "BUTTON", 0x50010003, 9, 96, 74, 10, "&Password Protected"},
         {110, "BUTTON", 0x50010000, 160, 44, 54, 16, "Help"},
         {-1, "BUTTON", 0x50000007, 4, 5, 148, 78, "Shape Options"},
         {3, "STATIC", 0x50020000, 8, 27, 20, 11, "Line 1"},
         {1016, "STATIC", 0x50020001, 28, 14, 25, 9, "# Lines"},
         {1006, "EDIT", 0x50810080, 31, 26, 21, 12, ""},
         {1007, "SCROLLBAR", 0x50000001, 54, 23, 9, 17, ""},
         {1011, "COMBOBOX", 0x50210003, 69, 26, 79, 54, ""},
         {4, "STATIC", 0x50020000, 8, 47, 20, 11, "Line 2"},
         {1008, "EDIT", 0x50810080, 31, 47, 21, 12, ""},
         {1009, "SCROLLBAR", 0x50000001, 54, 44, 9, 17, ""},
         {1012, "COMBOBOX", 0x50210003, 69, 47, 79, 56, ""},
         {5, "STATIC", 0x50020000, 8, 68, 20, 11, "Line 3"},
         {1010, "EDIT", 0x50810080, 31, 68, 21, 12, ""},
         {1013, "SCROLLBAR", 0x50000001, 54, 65, 9, 17, ""},
         {1014, "COMBOBOX", 0x50210003, 69, 68, 79, 52, ""},
         {1015, "STATIC", 0x50020000, 91, 15, 25, 9, "Colours"},
         {1017, "BUTTON", 0x50010003, 160, 80, 51, 10, "Clear Screen"},
     }},
};

} // namespace

TEST(DialogTemplates, EveryDialogAndControlIsAsDesigned) {
    for (const Dialog& expected : dialogs) {
        // Names the dialog in every failure below, since all of them share the same lines.
        SCOPED_TRACE("dialog " + std::to_string(expected.resource));
        std::optional<DialogTemplate> dialog =
            find_dialog(testing_support::program_instance(), MAKEINTRESOURCE(expected.resource));
        // The lines below read through the optional, so a missing template has to stop the test
        // here. The dialogs after it then go unchecked.
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->style, expected.style);
        EXPECT_EQ(dialog->exstyle, 0u);
        EXPECT_EQ(dialog->x, expected.x);
        EXPECT_EQ(dialog->y, expected.y);
        EXPECT_EQ(dialog->cx, expected.cx);
        EXPECT_TRUE(dialog->menu.empty());
        EXPECT_TRUE(dialog->window_class.empty());
        EXPECT_EQ(dialog->caption, expected.caption);
        EXPECT_EQ(dialog->point_size, 8);
        EXPECT_EQ(dialog->face_name, expected.face_name);

        // The loop indexes both lists with one counter, so a differing count must end the test
        // before it reads past the shorter one.
        ASSERT_EQ(dialog->items.size(), expected.controls.size());
        // The farthest edges of the controls. In dialog 2001 the buttons end at 66 + 14 = 80 and
        // the long label at 31 + 140 = 171, which fits the width of 172.
        int lowest = 0, rightmost = 0;
        for (size_t i = 0; i < expected.controls.size(); ++i) {
            const Control& want = expected.controls[i];
            const auto& item = dialog->items[i];
            SCOPED_TRACE("control " + std::to_string(i) + " (" + want.text + ")");
            // The template stores ids in 16 bits; they have to be read as signed, or -1 would come
            // back as 65535.
            EXPECT_EQ(item.id, want.id);
            // Standard classes are stored as numbers in a template, so this also checks that they
            // are turned back into names.
            EXPECT_EQ(item.class_name, want.class_name);
            EXPECT_EQ(item.style, want.style);
            EXPECT_EQ(item.exstyle, 0u);
            EXPECT_EQ(item.x, want.x);
            EXPECT_EQ(item.y, want.y);
            EXPECT_EQ(item.cx, want.cx);
            EXPECT_EQ(item.cy, want.cy);
            EXPECT_EQ(item.text, want.text);
            // Holds for the icons too: their templates carry neither a text nor a resource number.
            EXPECT_FALSE(item.text_ordinal);
            EXPECT_TRUE(item.creation_data.empty());
            // A combo box's height includes its dropped-down list.
            if (std::string(want.class_name) != "COMBOBOX")
                lowest = std::max(lowest, want.y + want.cy);
            // Combo boxes do count here, because their list drops down and not sideways.
            rightmost = std::max(rightmost, want.x + want.cx);
        }
        // Every control lies inside the dialog, with a small margin below.
        EXPECT_LE(rightmost, dialog->cx);
        // A height of 0 in the table means a range instead of a value. For 2003 the lowest edge is
        // the group box's, 83 + 30 = 113, so 115 to 123 passes. Had combo boxes counted, the last
        // one would have made it 68 + 52 = 120 and moved the range to 122 to 130.
        if (expected.cy) {
            EXPECT_EQ(dialog->cy, expected.cy);
        } else {
            EXPECT_GE(dialog->cy, lowest + 2);
            EXPECT_LE(dialog->cy, lowest + 10);
        }
    }
}

TEST(DialogTemplates, AreFoundByEveryFormOfTheirName) {
    HINSTANCE instance = testing_support::program_instance();
    // A number sign and digits in a string name the same resource as MAKEINTRESOURCE does.
    std::optional<DialogTemplate> setup = find_dialog(instance, "#2003");
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->caption, "Quivera Setup");
    // No dialog has this number. The two after it are in use by other kinds of resource, so the
    // lookup has to match the type as well as the number.
    EXPECT_FALSE(find_dialog(instance, MAKEINTRESOURCE(2004)));
    EXPECT_FALSE(find_dialog(instance, MAKEINTRESOURCE(63)));  // names a string block
    EXPECT_FALSE(find_dialog(instance, MAKEINTRESOURCE(100))); // names the icon group
    // Without a module the lookup finds nothing, even for a number that exists in the program.
    EXPECT_FALSE(find_dialog(0, MAKEINTRESOURCE(2003)));
}
