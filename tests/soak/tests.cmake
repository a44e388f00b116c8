# The soak: random input to the built program for as long as asked, `tasto_soak --seconds N
# --seed N`. It runs long, so it is not a test of the suite; CI runs it on the sanitizer
# build after the suite.
add_executable(tasto_soak
  ${CMAKE_CURRENT_SOURCE_DIR}/soak/soak.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/soak/random_input.cpp)
target_link_libraries(tasto_soak PRIVATE tasto_pty_harness)
