# The Wayland host: a module of its own (zorvane-wayland.so), loaded only
# when the Wayland host is chosen, so that a run on X maps none of its
# libraries: libwayland-client, its cursors, libxkbcommon, and the
# protocols' code, made from wayland-protocols' XML by wayland-scanner at
# build time. The module calls back into the layer, which every program of
# the layer exports for it (module_exports.list).
pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client wayland-cursor xkbcommon)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT WAYLAND_PROTOCOLS_DIR)
  message(FATAL_ERROR "wayland-protocols is not installed (tools/deps.sh installs it)")
endif()
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

file(GLOB WAYLAND_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/host/wayland/*.cpp)
list(FILTER WAYLAND_SOURCES EXCLUDE REGEX "/module_entry\\.cpp$")
# The host's code, for the module and for the tests of its parts.
add_library(win16_wayland OBJECT ${WAYLAND_SOURCES})
set_target_properties(win16_wayland PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(win16_wayland PRIVATE include ${CMAKE_CURRENT_SOURCE_DIR}
  ${ALSA_INCLUDE_DIRS})
target_link_libraries(win16_wayland PUBLIC PkgConfig::WAYLAND)

set(WAYLAND_PROTOCOL_DIR ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${WAYLAND_PROTOCOL_DIR})
foreach(xml stable/xdg-shell/xdg-shell.xml
            unstable/xdg-output/xdg-output-unstable-v1.xml
            unstable/xdg-decoration/xdg-decoration-unstable-v1.xml)
  get_filename_component(name ${xml} NAME_WE)
  set(source ${WAYLAND_PROTOCOLS_DIR}/${xml})
  set(header ${WAYLAND_PROTOCOL_DIR}/${name}-client.h)
  set(code ${WAYLAND_PROTOCOL_DIR}/${name}.c)
  add_custom_command(OUTPUT ${header} ${code}
    COMMAND ${WAYLAND_SCANNER} client-header ${source} ${header}
    COMMAND ${WAYLAND_SCANNER} private-code ${source} ${code}
    DEPENDS ${source} VERBATIM)
  # The scanner's code is not ours to warn about.
  set_source_files_properties(${code} PROPERTIES COMPILE_OPTIONS -w)
  target_sources(win16_wayland PRIVATE ${header} ${code})
endforeach()
target_include_directories(win16_wayland PRIVATE ${WAYLAND_PROTOCOL_DIR})

add_library(zorvane_wayland MODULE host/wayland/module_entry.cpp)
target_include_directories(zorvane_wayland PRIVATE include ${CMAKE_CURRENT_SOURCE_DIR}
  ${WAYLAND_PROTOCOL_DIR})
target_link_libraries(zorvane_wayland PRIVATE win16_wayland)
# Beside the program in the build tree, where the layer looks first.
set_target_properties(zorvane_wayland PROPERTIES PREFIX "" OUTPUT_NAME zorvane-wayland
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
install(TARGETS zorvane_wayland LIBRARY DESTINATION ${ZORVANE_MODULEDIR})
# As the program's: no toolchain identification in what is shipped.
add_custom_command(TARGET zorvane_wayland POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:zorvane_wayland>)

# What the module takes from the layer: every program of the layer exports
# it, and makes the module before it is linked.
set(WIN16_MODULE_EXPORTS ${CMAKE_CURRENT_SOURCE_DIR}/host/module_exports.list)
target_link_options(win16 INTERFACE "LINKER:--dynamic-list=${WIN16_MODULE_EXPORTS}")
add_dependencies(win16 zorvane_wayland)
