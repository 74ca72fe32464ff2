# outpost_room(NAME DIR dir DEPS ...): one static library per top-level folder,
# made of every .cpp below it, exported as outpost::NAME.
# Programs link a room's archive whole: components register themselves in a block beside their
# class, and nothing else refers to those files, so a plain archive would drop them.
function(outpost_room name)
  cmake_parse_arguments(ROOM "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${ROOM_DIR}/*.cpp)
  if(NOT sources)
    add_library(outpost_${name} INTERFACE)
    target_link_libraries(outpost_${name} INTERFACE outpost_options ${ROOM_DEPS})
  else()
    add_library(outpost_${name}_archive STATIC ${sources})
    target_link_libraries(outpost_${name}_archive PUBLIC outpost_options ${ROOM_DEPS})
    add_library(outpost_${name} INTERFACE)
    target_link_libraries(outpost_${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,outpost_${name}_archive>")
  endif()
  add_library(outpost::${name} ALIAS outpost_${name})
endfunction()
