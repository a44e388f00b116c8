# The prepared practice texts: kept as UTF-8 under data/texts/ so they can be read and
# reviewed, shipped as the CP852 files the text practice reads. A character CP852 lacks
# stops the build at iconv.
find_program(TASTO_ICONV iconv REQUIRED)

file(GLOB TASTO_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/texts/ta*.txt)
set(TASTO_BUILD_TEXTS_DIR ${CMAKE_BINARY_DIR}/texts)
set(TASTO_SHIPPED_TEXTS "")
foreach(source ${TASTO_TEXT_SOURCES})
  get_filename_component(name ${source} NAME)
  set(shipped ${TASTO_BUILD_TEXTS_DIR}/${name})
  add_custom_command(
    OUTPUT ${shipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TASTO_BUILD_TEXTS_DIR}
    COMMAND ${TASTO_ICONV} -f UTF-8 -t CP852 -o ${shipped} ${source}
    DEPENDS ${source}
    COMMENT "Converting practice text ${name} to CP852"
    VERBATIM)
  list(APPEND TASTO_SHIPPED_TEXTS ${shipped})
endforeach()

add_custom_target(texts ALL DEPENDS ${TASTO_SHIPPED_TEXTS})
# The Makefile builds the program alone; the texts come with it.
add_dependencies(tasto texts)
install(FILES ${TASTO_SHIPPED_TEXTS} DESTINATION ${TASTO_TEXTS_INSTALL_DIR})

target_compile_definitions(tasto_core PRIVATE
  TASTO_TEXTS_DIR="${TASTO_TEXTS_INSTALL_DIR}"
  TASTO_BUILD_TEXTS_DIR="${TASTO_BUILD_TEXTS_DIR}")
