# tessera_fuzz_target(name LIBS ... CORPUS dir): the folder's libFuzzer target <name>.cc and
# the replay of its corpus, a CTest test (label unit) that fails on any crash or report.
# With TESSERA_FUZZ the target is a libFuzzer binary, which the test runs over the corpus
# with -runs=0; otherwise fuzz/replay_main.cc drives the same entry point over each file.
function(tessera_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "LIBS" ${ARGN})
  if(TESSERA_FUZZ)
    set(target ${name})
    add_executable(${target} ${name}.cc)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set(command ${target} -runs=0 ${F_CORPUS})
  else()
    set(target ${name}_replay)
    add_executable(${target} ${name}.cc ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cc)
    set(command ${target} ${F_CORPUS})
  endif()
  target_link_libraries(${target} PRIVATE ${F_LIBS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE TESSERA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name}_corpus COMMAND ${command})
  set_tests_properties(${name}_corpus PROPERTIES LABELS unit TIMEOUT 120)
endfunction()
