# Turns the module-definition file into the module's name, description and
# export table (cmake -DDEF=zorvane.def -DOUT=module_definition.cpp -P ...).
file(STRINGS ${DEF} lines)
set(name "")
set(description "")
set(exports "")
set(in_exports OFF)
foreach(line IN LISTS lines)
  string(REGEX REPLACE ";.*$" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^NAME[ \t]+([A-Za-z0-9_]+)")
    set(name ${CMAKE_MATCH_1})
    set(in_exports OFF)
  elseif(line MATCHES "^DESCRIPTION[ \t]+'([^']*)'")
    set(description "${CMAKE_MATCH_1}")
    set(in_exports OFF)
  elseif(line MATCHES "^EXPORTS")
    set(in_exports ON)
  elseif(line MATCHES "^(CODE|DATA|HEAPSIZE|STACKSIZE|EXETYPE|IMPORTS|PROTMODE|STUB)")
    set(in_exports OFF)
  elseif(in_exports AND line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)")
    list(APPEND exports ${CMAKE_MATCH_1})
  endif()
endforeach()
if(name STREQUAL "" OR description STREQUAL "" OR exports STREQUAL "")
  message(FATAL_ERROR "${DEF}: NAME, DESCRIPTION and EXPORTS are required")
endif()

# An export that the program does not define (yet) resolves to null.
set(decls "")
set(table "")
foreach(e IN LISTS exports)
  string(APPEND decls "extern decltype(${e}) ${e} __attribute__((weak));\n")
  string(APPEND table "    {\"${e}\", reinterpret_cast<FARPROC>(&${e})},\n")
endforeach()
list(LENGTH exports count)
file(WRITE ${OUT} "// Generated from ${DEF}; do not edit.
#include \"shell/exports.h\"
#include \"kernel/module_definition.h\"

${decls}
static const win16::ExportEntry exports[] = {
${table}};

extern \"C\" const win16::ModuleDefinition win16_program_module = {
    \"${name}\", \"${description}\", exports, ${count}};
")
