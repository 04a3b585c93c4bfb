# One static library per room. Sources are picked up from the room's directory;
# a room names the rooms and packages it links to.
#
#   vexhall_room(<target> DIR <dir> [LINKS <targets>...])
function(vexhall_room target)
  cmake_parse_arguments(ROOM "" "DIR" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/${ROOM_DIR}/*.cpp"
       "${PROJECT_SOURCE_DIR}/${ROOM_DIR}/*.h")
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    # A room of headers only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ROOM_LINKS})
    return()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ROOM_DIR}/*.h")
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ROOM_LINKS})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# One test executable per room, run through CTest.
#
#   vexhall_room_tests(<target> DIR <dir> LINKS <targets>...)
function(vexhall_room_tests target)
  cmake_parse_arguments(ROOM "" "DIR" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ROOM_DIR}/*.cpp"
       "${PROJECT_SOURCE_DIR}/${ROOM_DIR}/*.h")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ROOM_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  # Test files keep their helpers in anonymous namespaces, so they are not
  # merged; a shared precompiled header keeps them quick.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <map> <memory> <string> <vector>)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
