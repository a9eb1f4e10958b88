/*
 * Registers the button, static, edit, combo box and scroll bar classes in turn, under one trace
 * scope that lasts until the function returns.
 */
#include "controls/control_classes.h"

#include "controls/button.h"
#include "controls/combobox.h"
#include "controls/edit.h"
#include "controls/scrollbar.h"
#include "controls/static.h"
#include "core/trace.h"

namespace win16::controls {

void register_control_classes() {
    trace::LayerScope layer;
    register_button_class();
    register_static_class();
    register_edit_class();
    register_combobox_class();
    register_scrollbar_class();
}

} // namespace win16::controls
