# quorvane_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>]
#                   [PROPERTIES <name> <value>...])
# Builds one GoogleTest program with strict warnings, links the given library
# aliases and registers every test case with CTest. The cases are listed when
# ctest runs, not at build time, so a test program that needs Qt's offscreen
# platform is never started without it. A case that hangs (a modal box nobody
# answers) fails after QUORVANE_TEST_TIMEOUT seconds instead of holding up the
# whole run: by default 300, and 900 with the long sweeps, whose slowest
# cases (about 13 s of processor time each) ran up to 300 s on the 2-core
# machine with a load of 20; scripts/sanitize.sh sets its own. The limit in
# force is written to test-timeout.txt in the build folder, and
# scripts/test-times.sh checks after a run that every case kept within a
# third of it.
# Table rows carry their own names, so CTest names a case by its row name and
# never by the bytes of its parameter. PROPERTIES adds CTest properties to
# every case (e.g. a RESOURCE_LOCK for cases that share one display).
find_package(GTest REQUIRED)
include(GoogleTest)
if(NOT QUORVANE_TEST_TIMEOUT)
  if(QUORVANE_LONG_TESTS)
    set(QUORVANE_TEST_TIMEOUT 900)
  else()
    set(QUORVANE_TEST_TIMEOUT 300)
  endif()
endif()
file(WRITE ${CMAKE_BINARY_DIR}/test-timeout.txt "${QUORVANE_TEST_TIMEOUT}\n")

function(quorvane_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  quorvane_strict_warnings(${name})
  # A release build compiles the test programs' own files at -O1; the
  # libraries under test keep -O3. The tests are most of the build, and at
  # -O1 the whole build took 350 s instead of 418 s on 2 cores while the tests
  # ran as fast (85 s either way).
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O1>)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # GoogleTest's header, read once per test program instead of once per file:
  # the command's 22 test files took 109 s of processor time instead of 144 s.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector>)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${ARG_LABELS}" TIMEOUT ${QUORVANE_TEST_TIMEOUT} ${ARG_PROPERTIES}
    NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
endfunction()
