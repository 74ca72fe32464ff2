# cmake -DMODE=prepare|check -DBUILD_DIR=<build> -P TestTempFolder.cmake
# The test presets point TMPDIR into the build; "prepare" empties that folder before the tests and
# "check" fails, naming what is left, if a test left anything there.
cmake_minimum_required(VERSION 3.25)
set(dir "$ENV{TMPDIR}")
cmake_path(IS_PREFIX BUILD_DIR "${dir}" NORMALIZE inside)
if(dir STREQUAL "" OR NOT inside)
  message("TMPDIR is not a folder of this build: nothing to ${MODE}")
  return()
endif()
if(MODE STREQUAL "prepare")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  # Like /tmp: tests that run the game as another user capture its output here too.
  execute_process(COMMAND chmod 1777 "${dir}" COMMAND_ERROR_IS_FATAL ANY)
  return()
endif()
file(GLOB left RELATIVE "${dir}" "${dir}/*")
if(left)
  list(JOIN left "\n  " names)
  message(FATAL_ERROR "tests left these in ${dir}:\n  ${names}")
endif()
message("the tests left nothing in ${dir}")
