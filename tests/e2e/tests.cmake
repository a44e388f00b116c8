# The program in a real terminal emulator. libvterm reads back what the terminal would
# show: the renderer's unit tests use it too, and so does the pty benchmark.
target_link_libraries(tasto_tests PRIVATE PkgConfig::VTERM)

add_library(tasto_pty_harness STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/e2e/pty_session.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/vterm_screen.cpp)
target_include_directories(tasto_pty_harness PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tasto_pty_harness PUBLIC tasto_core PkgConfig::VTERM util)
target_compile_definitions(tasto_pty_harness PUBLIC TASTO_BINARY="$<TARGET_FILE:tasto>")
add_dependencies(tasto_pty_harness tasto)

file(GLOB TASTO_E2E_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/*_test.cpp)
add_executable(tasto_e2e_tests ${TASTO_E2E_SOURCES})
# The journal's tests hold its lock as another program would.
target_link_libraries(tasto_e2e_tests PRIVATE tasto_pty_harness tasto_journal GTest::gtest_main)
target_compile_definitions(tasto_e2e_tests PRIVATE TASTO_VERSION="${PROJECT_VERSION}")
# The install test installs this build, as `make install` does.
target_compile_definitions(tasto_e2e_tests PRIVATE
  TASTO_CMAKE_COMMAND="${CMAKE_COMMAND}" TASTO_BUILD_DIR="${CMAKE_BINARY_DIR}"
  TASTO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(tasto_e2e_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS e2e)
