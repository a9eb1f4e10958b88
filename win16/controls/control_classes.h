// The layer's control classes, registered for every module when a program starts.
#pragma once

namespace win16::controls {

void register_control_classes();

} // namespace win16::controls
