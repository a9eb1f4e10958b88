# Run by CPack once the packages are made. CMake's debug-symbols package
# needs two mends: its md5sums names each file by its path in CPack's
# staging folder instead of its path in the package, and it lacks its
# documentation folder, which Debian links to the program package's (on
# which it depends, in the same version).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  set(work "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/mended-dbgsym")
  file(REMOVE_RECURSE "${work}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${work}" COMMAND_ERROR_IS_FATAL ANY)
  file(STRINGS "${work}/DEBIAN/md5sums" lines)
  set(mended "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^([0-9a-f]+)  .*/(usr/lib/debug/.*)$" "\\1  \\2" line "${line}")
    string(APPEND mended "${line}\n")
  endforeach()
  file(WRITE "${work}/DEBIAN/md5sums" "${mended}")
  file(MAKE_DIRECTORY "${work}/usr/share/doc")
  file(CREATE_LINK ${CPACK_PACKAGE_NAME} "${work}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym"
       SYMBOLIC)
  execute_process(COMMAND dpkg-deb --root-owner-group --build "${work}" "${package}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${work}")
endforeach()
