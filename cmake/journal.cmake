# The journal of progress and `tasto stats`: a library of its own on SQLite, which the
# terminal program and the tests link and the program's core does without. The browser
# edition has no journal.
if(EMSCRIPTEN)
  return()
endif()
find_package(SQLite3 REQUIRED)
file(GLOB TASTO_JOURNAL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/journal/*.cpp)
add_library(tasto_journal STATIC ${TASTO_JOURNAL_SOURCES})
target_link_libraries(tasto_journal PUBLIC tasto_core SQLite::SQLite3)
target_link_libraries(tasto PRIVATE tasto_journal)
