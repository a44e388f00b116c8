# `make bench` builds and runs the benchmarks. The pty benchmark drives the built program
# through the end-to-end harness, so it comes with the test suite.
if(TASTO_TESTS)
  add_subdirectory(bench)
endif()
