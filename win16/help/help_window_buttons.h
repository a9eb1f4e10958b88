// The row of push buttons along the top of the help window, as Windows 3.1
// help had it: one width for all, each with a mnemonic ('&' in its label).
// The buttons themselves are BUTTON controls; this is their place, their
// ids and what they stand for.
#pragma once

#include "gdi/geometry.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::help {

enum class HelpCommand { contents, back, close };

struct BarButton {
    HelpCommand command;
    WORD id;           // of its control
    std::string label; // '&' marks the mnemonic
    Rect rect;         // in the client area
    bool enabled = true;
};

class ButtonBar {
  public:
    ButtonBar();

    // Places the buttons for labels measured by `measure` (without the '&')
    // in a font whose line is `text_height` high.
    void lay_out(const std::function<int(std::string_view)>& measure, int text_height);

    // The bar's height, the line under it included.
    int height() const { return height_; }
    const std::vector<BarButton>& buttons() const { return buttons_; }

    std::optional<HelpCommand> command_for_id(WORD id) const;
    // The enabled button whose mnemonic is c, without regard to case.
    std::optional<HelpCommand> command_for_key(char c) const;

    void enable(HelpCommand command, bool enabled);
    const BarButton& button(HelpCommand command) const;

  private:
    std::vector<BarButton> buttons_;
    int height_ = 0;
};

// The label as shown: "&&" is one '&', a lone '&' is dropped.
std::string label_text(std::string_view label);

} // namespace win16::help
