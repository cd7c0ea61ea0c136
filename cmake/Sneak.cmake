# Small helpers shared by every folder's CMakeLists.txt.

# sneak_library(NAME SOURCES... DEPS...): one static library per engine or game folder.
function(sneak_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE sneak_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# sneak_test(NAME SOURCES... DEPS...): one GoogleTest executable, registered with CTest.
function(sneak_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE sneak_test_support ${ARG_DEPS} GTest::gmock GTest::gtest_main sneak_warnings)
  target_compile_definitions(${name} PRIVATE SNEAK_CONTENT_DIR="${SNEAK_CONTENT_DIR}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}")
endfunction()

# sneak_bench(NAME SOURCES... DEPS...): one Google Benchmark executable, run by `make bench`.
function(sneak_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark sneak_warnings)
  target_compile_definitions(${name} PRIVATE SNEAK_CONTENT_DIR="${SNEAK_CONTENT_DIR}")
  set_property(GLOBAL APPEND PROPERTY SNEAK_BENCHES ${name})
endfunction()

# Adds every listed subfolder that has a CMakeLists.txt; folders land one issue at a time.
function(sneak_add_existing_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
