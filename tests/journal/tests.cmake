target_link_libraries(tasto_tests PRIVATE tasto_journal)
target_compile_definitions(tasto_tests PRIVATE
  TASTO_JOURNAL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/journal/fixtures")
