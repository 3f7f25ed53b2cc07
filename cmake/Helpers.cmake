# dv_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# Builds one test program with the shared test main (which selects Qt's
# offscreen platform) and registers its cases with CTest. Discovery runs
# before the tests, not at build time, so building needs no display.
function(dv_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE dv_test_main ${ARG_LIBS} GTest::gtest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# dv_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
# libFuzzer target; only built with -DDV_FUZZ=ON and clang.
function(dv_add_fuzzer name)
  if(NOT DV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
