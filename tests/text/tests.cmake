# The loader's tests find a prepared text in the build's own copy of the texts, the sessions
# running as the program in the build tree.
add_dependencies(tasto_tests texts)
target_compile_definitions(tasto_tests PRIVATE TASTO_PROGRAM="$<TARGET_FILE:tasto>")
# The prepared texts' own test reads the CP852 files exactly as the build ships them.
target_compile_definitions(tasto_tests PRIVATE TASTO_SHIPPED_TEXTS_DIR="${TASTO_BUILD_TEXTS_DIR}")
# It holds each of them against the UTF-8 source the build makes it from.
target_compile_definitions(tasto_tests PRIVATE TASTO_TEXT_SOURCES_DIR="${CMAKE_SOURCE_DIR}/data/texts")
