# Compiles a target's .cpp sources in batches of the given size: each batch is
# one generated source that includes its files by their path from the
# project's top. The batches hold no absolute path, so a clone of the tree in
# another directory compiles the same bytes and ccache (with its base
# directory at the clone's top) reuses what the last build made. Names in
# anonymous namespaces must therefore be unique within a target.
#
#   vexhall_unity(<target> <batch size>)
function(vexhall_unity target size)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  set(batch "")
  set(count 0)
  set(index 0)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    string(APPEND batch "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL size)
      vexhall_unity_batch(${target} ${index} "${batch}")
      set(batch "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  if(count GREATER 0)
    vexhall_unity_batch(${target} ${index} "${batch}")
  endif()
endfunction()

# Writes one batch (only when its text changed) and adds it to the target.
function(vexhall_unity_batch target index text)
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/unity_${index}.cpp")
  file(CONFIGURE OUTPUT "${file}" CONTENT "${text}" @ONLY)
  target_sources(${target} PRIVATE "${file}")
endfunction()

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
  target_compile_options(${target} PRIVATE ${VEXHALL_ROOM_OPTIONS})
  vexhall_room_moc(${target} ${headers})
  vexhall_unity(${target} 32)
endfunction()

# moc runs only for a room whose headers declare a Qt object (nothing else
# but the test programs marked MOC runs it). Each source of
# such a class includes its moc file at its end ("moc_<name>.cpp"), so that
# the meta-object code compiles in the source's batch, where its headers are
# parsed already, rather than in one more file of the room that parses them
# all again.
function(vexhall_room_moc target)
  foreach(header IN LISTS ARGN)
    file(STRINGS "${header}" declared REGEX "Q_OBJECT" LIMIT_COUNT 1)
    if(declared)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# One test program per room, run through CTest as one process (a process per
# test case costs more than the tests), compiled in batches like the rooms.
# The main is the engine's test main, which keeps the tests independent,
# unless MAIN names another. moc runs only for a program marked MOC, one
# whose own files declare a Qt object (Q_OBJECT). The test runs in the
# environment VEXHALL_TEST_ENVIRONMENT gives, besides the offscreen platform.
#
#   vexhall_room_tests(<target> DIR <dir> LINKS <targets>... [MAIN <target>] [MOC])
function(vexhall_room_tests target)
  cmake_parse_arguments(ROOM "MOC" "DIR;MAIN" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ROOM_DIR}/*.cpp"
       "${PROJECT_SOURCE_DIR}/${ROOM_DIR}/*.h")
  set(tests ${sources})
  list(FILTER tests INCLUDE REGEX "\\.cpp$")
  if(NOT tests)
    message(FATAL_ERROR "vexhall_room_tests(${target}): ${ROOM_DIR} holds no test source (*.cpp); "
                        "subfolders are not searched, each is a program of its own")
  endif()
  if(NOT ROOM_MAIN)
    set(ROOM_MAIN vh_testmain)
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ROOM_LINKS} ${ROOM_MAIN} GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_options(${target} PRIVATE ${VEXHALL_TEST_OPTIONS})
  set_target_properties(${target} PROPERTIES AUTOMOC ${ROOM_MOC})
  vexhall_unity(${target} 32)
  # Inside a batch every test file is an included file, and GCC then warns of
  # each test class whose fixture lives in the file's anonymous namespace, the
  # way test files are written.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${VEXHALL_TEST_ENVIRONMENT}")
endfunction()
