# The prepared practice texts: kept as UTF-8 under data/texts/ so they can be read and
# reviewed, shipped as the CP852 files the text practice reads. A character CP852 lacks
# stops the build at iconv.
find_program(TASTO_ICONV iconv REQUIRED)

file(GLOB TASTO_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/texts/ta*.txt)
set(TASTO_BUILD_TEXTS_DIR ${CMAKE_BINARY_DIR}/texts)
set(TASTO_SHIPPED_TEXTS "")
foreach(source ${TASTO_TEXT_SOURCES})
  get_filename_component(name ${source} NAME)
  list(APPEND TASTO_SHIPPED_TEXTS ${TASTO_BUILD_TEXTS_DIR}/${name})
endforeach()
# One step for all of them, so the build says it in one line.
add_custom_command(
  OUTPUT ${TASTO_SHIPPED_TEXTS}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/convert-texts.sh ${TASTO_ICONV} ${TASTO_BUILD_TEXTS_DIR}
          ${TASTO_TEXT_SOURCES}
  DEPENDS ${TASTO_TEXT_SOURCES} ${CMAKE_SOURCE_DIR}/tools/convert-texts.sh
  COMMENT "Converting the practice texts to CP852"
  VERBATIM)

add_custom_target(texts ALL DEPENDS ${TASTO_SHIPPED_TEXTS})
# The Makefile builds the program alone; the texts come with it.
add_dependencies(tasto texts)
install(FILES ${TASTO_SHIPPED_TEXTS} DESTINATION ${TASTO_TEXTS_INSTALL_DIR})

# The program in the build tree (build/tasto) reads the build's copy; any other finds the
# texts relative to itself. The program knows its own file free of links, and so is the
# build tree's directory here.
file(REAL_PATH "${CMAKE_BINARY_DIR}" TASTO_BUILD_PROGRAM_DIR)
target_compile_definitions(tasto_core PRIVATE
  TASTO_TEXTS_FROM_PROGRAM="${TASTO_TEXTS_FROM_PROGRAM}"
  TASTO_BUILD_PROGRAM_DIR="${TASTO_BUILD_PROGRAM_DIR}"
  TASTO_BUILD_TEXTS_DIR="${TASTO_BUILD_TEXTS_DIR}")
