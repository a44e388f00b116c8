# The journal's tests read its HTML page back with libxml2's parser.
target_link_libraries(tasto_tests PRIVATE tasto_journal PkgConfig::LIBXML2)
target_compile_definitions(tasto_tests PRIVATE
  TASTO_JOURNAL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/journal/fixtures")
# The tutor's journal through the journal's own program, as the tutor runs it.
target_compile_definitions(tasto_tests PRIVATE TASTO_JOURNAL_PROGRAM="$<TARGET_FILE:tasto-journal>")
add_dependencies(tasto_tests tasto-journal)
