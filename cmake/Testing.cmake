# GoogleTest is built from Debian's source package so that the same tests also build with -m32.
if(EXISTS /usr/src/googletest/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  add_library(tessera_gtest_main INTERFACE)
  target_link_libraries(tessera_gtest_main INTERFACE gtest_main gtest)
else()
  find_package(GTest REQUIRED)
  add_library(tessera_gtest_main INTERFACE)
  target_link_libraries(tessera_gtest_main INTERFACE GTest::gtest_main GTest::gtest)
endif()
include(GoogleTest)

# tessera_unit_test(name SOURCES ... LIBS ...): one GoogleTest binary, its cases registered
# one by one so that ctest -j runs them in parallel. Labelled "unit".
function(tessera_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tessera_gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Listing a test binary under Wine (the Windows build) may take longer than the default 5 s.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit
    ENVIRONMENT "TESSERA_BIN_DIR=${TESSERA_BIN_DIR}")
endfunction()
