// Where the parts of a message box go, in pixels of its client area.
#pragma once

#include "gdi/geometry.h"

#include <windows.h>

#include <string>
#include <vector>

namespace win16::dialog {

struct MessageBoxButton {
    WORD id;
    const char* text;
};

// The buttons of an MB_* type, left to right; MB_OK's for an unknown type.
std::vector<MessageBoxButton> message_box_buttons(UINT type);

struct MessageBoxLayout {
    Size client;
    Rect icon; // empty without an icon
    Rect text;
    std::vector<Rect> buttons;
};

struct MessageBoxMeasures {
    Size base_units;   // of the font the box is written in
    Size text;         // of the text, wrapped at max_text_width
    int caption_width; // of the title, in the caption's font
    bool icon;
    size_t buttons;
    Size room; // the most the client area may take: the screen less the frame
};

// The widest a line of text may be before it wraps: two thirds of the screen.
int max_text_width(int screen_width);

// The icon at the top left, the text beside it (centred against an icon
// that is taller), the buttons in a row centred below, with margins of a
// character and a half; wide enough for the title too. A text or title too
// large for the room is cut off at the room's edges, so that the box and its
// buttons stay on the screen.
MessageBoxLayout lay_out_message_box(const MessageBoxMeasures& m);

} // namespace win16::dialog
