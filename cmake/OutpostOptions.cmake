# Compiler settings shared by every target.
add_library(outpost_options INTERFACE)
target_compile_options(outpost_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -ffp-contract=off)
if(OUTPOST_WERROR)
  target_compile_options(outpost_options INTERFACE -Werror)
endif()
if(OUTPOST_SANITIZE)
  # float-cast-overflow is not part of "undefined": it catches a number too large for its int.
  target_compile_options(outpost_options INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(outpost_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
if(OUTPOST_TSAN)
  target_compile_options(outpost_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(outpost_options INTERFACE -fsanitize=thread)
endif()
target_compile_definitions(outpost_options INTERFACE
  OUTPOST_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# What may include every room (the app, tests, benchmarks) sees the whole source tree.
add_library(outpost_everything INTERFACE)
target_include_directories(outpost_everything INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(outpost_everything INTERFACE outpost_options)
