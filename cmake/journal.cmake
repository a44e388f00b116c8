# The journal of progress and `tasto stats`: a library of its own on SQLite, which the
# program's core does without. The browser edition builds SQLite from its amalgamation
# (tools/ensure-deps.sh web fetches it) into a module of its own, which the page loads
# only when the journal is first needed.
# The terminal edition has a program of its own for the journal, tasto-journal, which
# `tasto stats` becomes and the tutor starts to write each exercise's record
# (src/journal/journal_program.h): the tutor links only its side of that, so that neither
# SQLite, nor the report, nor the C++ streams the report writes with come into its file or
# its memory. That program loads the machine's SQLite at its first use
# (src/journal/sqlite_library.cpp), so it wants only the library's header here.
file(GLOB TASTO_JOURNAL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/journal/*.cpp)
list(FILTER TASTO_JOURNAL_SOURCES EXCLUDE REGEX "/journal_main\\.cpp$")
if(EMSCRIPTEN)
  list(FILTER TASTO_JOURNAL_SOURCES EXCLUDE REGEX
    "/(sqlite_library|journal_program|program_journal|short_process)\\.cpp$")
endif()
add_library(tasto_journal STATIC ${TASTO_JOURNAL_SOURCES})

if(NOT EMSCRIPTEN)
  find_package(SQLite3 REQUIRED)
  target_include_directories(tasto_journal PUBLIC ${SQLite3_INCLUDE_DIRS})
  target_link_libraries(tasto_journal PUBLIC tasto_core)
  target_link_libraries(tasto PRIVATE tasto_journal)

  # Installed where a program's private helpers go, and found by the tutor from its own
  # place, as the texts are; in the build tree beside build/tasto.
  set(TASTO_JOURNAL_PROGRAM_INSTALL_DIR "${CMAKE_INSTALL_LIBEXECDIR}/tasto")
  file(RELATIVE_PATH TASTO_JOURNAL_PROGRAM_FROM_TUTOR "${CMAKE_INSTALL_FULL_BINDIR}"
    "${CMAKE_INSTALL_FULL_LIBEXECDIR}/tasto")
  file(REAL_PATH "${CMAKE_BINARY_DIR}" journal_build_program_dir)
  target_compile_definitions(tasto_journal PRIVATE
    TASTO_JOURNAL_PROGRAM_FROM_TUTOR="${TASTO_JOURNAL_PROGRAM_FROM_TUTOR}"
    TASTO_BUILD_PROGRAM_DIR="${journal_build_program_dir}")
  add_executable(tasto-journal ${CMAKE_SOURCE_DIR}/src/journal/journal_main.cpp)
  target_link_libraries(tasto-journal PRIVATE tasto_journal)
  set_target_properties(tasto-journal PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # Whatever builds the tutor builds the program it runs.
  add_dependencies(tasto tasto-journal)
  install(TARGETS tasto-journal RUNTIME DESTINATION ${TASTO_JOURNAL_PROGRAM_INSTALL_DIR})
  return()
endif()

enable_language(C)
set(TASTO_SQLITE_AMALGAMATION ${CMAKE_SOURCE_DIR}/.deps/sqlite CACHE PATH
  "The directory of sqlite3.c and sqlite3.h")
add_library(tasto_sqlite STATIC ${TASTO_SQLITE_AMALGAMATION}/sqlite3.c)
target_include_directories(tasto_sqlite SYSTEM PUBLIC ${TASTO_SQLITE_AMALGAMATION})
# Only databases in memory, whose bytes the page keeps: no threads, no extensions, no
# write-ahead log, temporary tables in memory too; and what SQLite recommends leaving out
# where it is not used.
target_compile_definitions(tasto_sqlite PRIVATE
  SQLITE_THREADSAFE=0
  SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_OMIT_WAL
  SQLITE_TEMP_STORE=3
  SQLITE_DEFAULT_MEMSTATUS=0
  SQLITE_DQS=0
  SQLITE_LIKE_DOESNT_MATCH_BLOBS
  SQLITE_MAX_EXPR_DEPTH=0
  SQLITE_OMIT_DEPRECATED
  SQLITE_OMIT_SHARED_CACHE
  SQLITE_OMIT_PROGRESS_CALLBACK
  SQLITE_OMIT_DECLTYPE
  SQLITE_OMIT_JSON
  SQLITE_OMIT_UTF16
  SQLITE_OMIT_COMPLETE
  SQLITE_OMIT_AUTHORIZATION
  SQLITE_OMIT_GET_TABLE
  SQLITE_OMIT_TRACE
  SQLITE_OMIT_TCL_VARIABLE
  SQLITE_OMIT_INCRBLOB
  SQLITE_OMIT_EXPLAIN
  SQLITE_OMIT_COMPILEOPTION_DIAGS
  SQLITE_USE_ALLOCA)
# SQLite's own code, not held to the project's warnings.
target_compile_options(tasto_sqlite PRIVATE -w -Oz)
target_link_libraries(tasto_journal PUBLIC tasto_core tasto_sqlite)
# The page loads the journal's code over the network; its speed is of no concern.
target_compile_options(tasto_journal PRIVATE -Oz)

add_executable(tasto-journal ${CMAKE_SOURCE_DIR}/src/web/journal_main.cpp)
target_link_libraries(tasto-journal PRIVATE tasto_journal)
target_link_options(tasto-journal PRIVATE
  -Oz
  -fexceptions
  --no-entry
  -sMODULARIZE
  -sEXPORT_ES6
  -sEXPORT_NAME=createJournal
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH
  # A journal of a year is some hundred kilobytes: memory grows from 2 MB as it needs.
  -sINITIAL_MEMORY=2MB
  -sTOTAL_STACK=256KB
  -sDYNAMIC_EXECUTION=0
  -sEXPORTED_FUNCTIONS=_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall)
set_target_properties(tasto-journal PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
