# The project's extension points: one function each to add a test, a fuzz
# target and a benchmark. Every later unit adds one line with these.

include(GoogleTest)

# Sources of a library folder: every .cpp below the given folders.
function(kandrell_glob_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# kandrell_add_test(NAME name SOURCES a.cpp ... [LIBS kmain ...] [TIMEOUT s]
#                   [NEEDS_CONTENT] [THREADS] [RESOURCE_LOCK name]
#                   [ENVIRONMENT VAR=value ...])
# Builds one GoogleTest program and registers each of its tests with CTest.
# Every test runs headless, with its own user data folder (no test touches a
# player's data), pinned fonts and keyboard layout, and a timeout. Tests that
# share a RESOURCE_LOCK (the network tests share "network") never run at the
# same time. THREADS marks the programs that run under ThreadSanitizer too
# (those that start threads, and the network layer's): their tests carry the
# label "threads", and the target thread_tests builds every such program.
function(kandrell_add_test)
  cmake_parse_arguments(T "NEEDS_CONTENT;THREADS" "NAME;TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ktest_support kbase kplatform ${T_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(data_home ${CMAKE_BINARY_DIR}/testdata/${T_NAME})
  set(env
    SDL_VIDEODRIVER=offscreen
    SDL_AUDIODRIVER=dummy
    XDG_DATA_HOME=${data_home}
    FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/tests/support/fonts.conf
    XKB_DEFAULT_LAYOUT=us
    LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp
    TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/tsan.supp
    KANDRELL_TEST_TMP=${data_home}/tmp
    ${T_ENVIRONMENT})
  if(T_NEEDS_CONTENT)
    list(APPEND env VARNO2006_PFAD=${CMAKE_BINARY_DIR}/content)
  endif()
  # The variables reach each test through env(1) as the test's launcher:
  # an ENVIRONMENT list given to test discovery arrives cut to its first
  # entry.
  set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR "/usr/bin/env;${env}")
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_NEEDS_CONTENT AND TARGET mkcontent)
    list(APPEND props FIXTURES_REQUIRED content)
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  if(T_THREADS)
    list(APPEND props LABELS threads)
    if(NOT TARGET thread_tests)
      add_custom_target(thread_tests)
    endif()
    add_dependencies(thread_tests ${T_NAME})
    if(T_NEEDS_CONTENT AND TARGET mkcontent)
      add_dependencies(thread_tests mkcontent)
    endif()
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# kandrell_add_fuzz(NAME name SOURCES a.cpp ... [LIBS lib ...])
# A libFuzzer target; its seed corpus is fuzz/corpus/<name>/. scripts/test.sh
# runs each one briefly with a fixed seed.
function(kandrell_add_fuzz)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE kfuzz_support kbase kplatform ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
endfunction()

# kandrell_add_bench(NAME name SOURCES a.cpp ... [LIBS lib ...])
# A Google Benchmark program; scripts/bench.sh runs every one of them.
function(kandrell_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE kbase kplatform ${B_LIBS} benchmark::benchmark)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()
