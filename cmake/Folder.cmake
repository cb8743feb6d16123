# tessera_folder_sources(var): the folder's library sources: every *.cc but tests,
# benchmarks and fuzz targets. Globbing lets each folder grow without CMake edits.
function(tessera_folder_sources var)
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  list(FILTER all EXCLUDE REGEX "(_test|_bench|_fuzz|_main)\\.cc$")
  set(${var} ${all} PARENT_SCOPE)
endfunction()

# tessera_folder_tests(var): the folder's *_test.cc files.
function(tessera_folder_tests var)
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
  set(${var} ${all} PARENT_SCOPE)
endfunction()

# tessera_folder_benchmarks(LIBS ...): one benchmark binary per *_bench.cc, built only
# with TESSERA_BENCHMARKS=ON; scripts/bench runs every one of them.
function(tessera_folder_benchmarks)
  cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
  if(NOT TESSERA_BENCHMARKS)
    return()
  endif()
  find_package(benchmark REQUIRED)
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cc)
  foreach(src ${all})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  endforeach()
endfunction()
