include(${CMAKE_CURRENT_LIST_DIR}/OutpostRooms.cmake)

# Splits a room's DEPS into the rooms it links, which the dependency table must allow, and
# third-party libraries. The rooms come from the table itself; DEPS may name them too.
function(outpost_room_links name deps rooms_out libs_out)
  set(rooms "")
  foreach(entry ${OUTPOST_ROOM_${name}_MAY_INCLUDE})
    string(REGEX REPLACE "/.*" "" room "${entry}")  # sdk/host/NymSDK.h -> sdk
    list(APPEND rooms outpost::${room})
  endforeach()
  list(REMOVE_DUPLICATES rooms)
  set(libs "")
  foreach(dep ${deps})
    if(NOT dep MATCHES "^outpost::")
      list(APPEND libs ${dep})
    elseif(NOT dep IN_LIST rooms)
      message(FATAL_ERROR "room ${name} links ${dep}, which cmake/OutpostRooms.cmake does not let it include")
    endif()
  endforeach()
  set(${rooms_out} ${rooms} PARENT_SCOPE)
  set(${libs_out} ${libs} PARENT_SCOPE)
endfunction()

# Gives `target` an include root of links to the room itself and to what it may include, and
# nothing else: an #include that points up the table does not compile.
function(outpost_include_view target name)
  set(view ${CMAKE_BINARY_DIR}/include-views/${name})
  file(REMOVE_RECURSE ${view})  # removes the links, never what they point to
  foreach(entry ${name} ${OUTPOST_ROOM_${name}_MAY_INCLUDE})
    get_filename_component(parent ${view}/${entry} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${entry} ${view}/${entry} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()

# outpost_room(NAME DIR dir DEPS ...): one static library per top-level folder,
# made of every .cpp below it, exported as outpost::NAME. It links the rooms the table lets it
# include privately, so nothing above it reaches them through it.
# Programs link a room's archive whole: components register themselves in a block beside their
# class, and nothing else refers to those files, so a plain archive would drop them.
function(outpost_room name)
  cmake_parse_arguments(ROOM "" "DIR" "DEPS" ${ARGN})
  outpost_room_links(${name} "${ROOM_DEPS}" rooms libs)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${ROOM_DIR}/*.cpp)
  if(NOT sources)
    add_library(outpost_${name} INTERFACE)
    target_link_libraries(outpost_${name} INTERFACE outpost_options ${ROOM_DEPS})
  else()
    add_library(outpost_${name}_archive STATIC ${sources})
    target_link_libraries(outpost_${name}_archive PUBLIC outpost_options ${libs} PRIVATE ${rooms})
    outpost_include_view(outpost_${name}_archive ${name})
    add_library(outpost_${name} INTERFACE)
    target_link_libraries(outpost_${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,outpost_${name}_archive>")
  endif()
  add_library(outpost::${name} ALIAS outpost_${name})
endfunction()
