include(${CMAKE_CURRENT_LIST_DIR}/OutpostRooms.cmake)

# The room part (top-level folder) of a dependency-table entry: sdk/host/NymSDK.h -> sdk.
function(outpost_room_of entry out)
  string(REGEX REPLACE "/.*" "" room "${entry}")
  set(${out} ${room} PARENT_SCOPE)
endfunction()

# A folder of links to the room itself and to what it may include, and nothing else: with it as
# the room's only include root, an #include that points up the table does not compile.
function(outpost_include_view room out)
  set(view ${CMAKE_BINARY_DIR}/include-views/${room})
  file(REMOVE_RECURSE ${view})  # removes the links, never what they point to
  foreach(entry ${room} ${OUTPOST_ROOM_${room}_MAY_INCLUDE})
    get_filename_component(parent ${view}/${entry} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${entry} ${view}/${entry} SYMBOLIC)
  endforeach()
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# outpost_room(NAME [LIBS third-party...]): one static library per room, made of every .cpp below
# its folder, exported as outpost::NAME. It links the rooms the table lets it include, privately,
# so nothing above it sees them through it.
function(outpost_room name)
  cmake_parse_arguments(ROOM "" "" "LIBS" ${ARGN})
  set(rooms "")
  foreach(entry ${OUTPOST_ROOM_${name}_MAY_INCLUDE})
    outpost_room_of(${entry} room)
    list(APPEND rooms outpost::${room})
  endforeach()
  list(REMOVE_DUPLICATES rooms)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    add_library(outpost_${name} INTERFACE)
    target_link_libraries(outpost_${name} INTERFACE outpost_options ${rooms} ${ROOM_LIBS})
  else()
    outpost_include_view(${name} view)
    add_library(outpost_${name} STATIC ${sources})
    target_include_directories(outpost_${name} PRIVATE ${view})
    target_link_libraries(outpost_${name} PUBLIC outpost_options ${ROOM_LIBS} PRIVATE ${rooms})
  endif()
  add_library(outpost::${name} ALIAS outpost_${name})
endfunction()
