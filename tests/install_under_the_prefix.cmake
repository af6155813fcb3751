# Installs the build with `cmake --install --prefix PREFIX`, staged under DESTDIR as a package
# build does: every file must land under the prefix, and the launcher must run what was
# installed there.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P install_under_the_prefix.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(stage "${WORK_DIR}/stage")
set(prefix "${WORK_DIR}/prefix")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${stage}" "${CMAKE_COMMAND}" --install "${BUILD_DIR}"
          --prefix "${prefix}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the install failed: ${result}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false "${stage}/*")
list(LENGTH installed count)
if(count EQUAL 0)
  message(FATAL_ERROR "nothing was installed")
endif()
foreach(file IN LISTS installed)
  string(FIND "${file}" "${stage}${prefix}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "installed outside the prefix: ${file}")
  endif()
endforeach()

file(GLOB launchers "${stage}${prefix}/share/applications/*.desktop")
list(LENGTH launchers count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "not one launcher in ${prefix}/share/applications: ${launchers}")
endif()
file(STRINGS "${launchers}" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=${prefix}/bin/zandrel-mini")
  message(FATAL_ERROR "the launcher runs \"${exec}\", not the installed ${prefix}/bin/zandrel-mini")
endif()
if(NOT EXISTS "${stage}${prefix}/bin/zandrel-mini")
  message(FATAL_ERROR "the program the launcher runs is not installed")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
