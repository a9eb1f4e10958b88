# The Wayland host: libwayland-client, its cursors, libxkbcommon, and the
# protocols' code, made from wayland-protocols' XML by wayland-scanner at
# build time.
pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client wayland-cursor xkbcommon)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT WAYLAND_PROTOCOLS_DIR)
  message(FATAL_ERROR "wayland-protocols is not installed (tools/deps.sh installs it)")
endif()
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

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
  target_sources(win16 PRIVATE ${header} ${code})
endforeach()
target_include_directories(win16 PRIVATE ${WAYLAND_PROTOCOL_DIR})
target_link_libraries(win16 PRIVATE PkgConfig::WAYLAND)
