# The browser edition (configured with emcmake): the program compiled to WebAssembly with
# Asyncify, so that its key reads and pauses wait without holding the page, and the static
# site around it in site/: the page, the program, its journal module, the prepared texts,
# the font.
if(NOT EMSCRIPTEN)
  return()
endif()

target_compile_options(tasto_core PUBLIC -fexceptions)
target_link_options(tasto PRIVATE
  -fexceptions
  --no-entry
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE
  -sEXPORT_ES6
  -sEXPORT_NAME=createTasto
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH
  -sDYNAMIC_EXECUTION=0
  -sEXPORTED_RUNTIME_METHODS=ccall)
set_target_properties(tasto PROPERTIES SUFFIX .js)

find_file(TASTO_WEB_FONT DejaVuSansMono.ttf
  PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(TASTO_WEB_FONT_LICENSE copyright
  PATHS /usr/share/doc/fonts-dejavu-core NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The screen's font is cut down to the glyphs the screen shows, which is a seventh of it.
find_program(TASTO_FONT_SUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(TASTO_NODE node REQUIRED)
find_program(TASTO_XGETTEXT xgettext NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# The page's scripts and style go out minified: their comments are most of their bytes.
find_program(TASTO_MINIFY esbuild NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(GLOB TASTO_WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
set(TASTO_SITE_DIR ${CMAKE_BINARY_DIR}/site)
add_custom_command(
  OUTPUT ${TASTO_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND}
    -DSITE=${TASTO_SITE_DIR}
    -DPAGE=${CMAKE_SOURCE_DIR}/web
    -DPROGRAM=${CMAKE_BINARY_DIR}/tasto
    -DJOURNAL=${CMAKE_BINARY_DIR}/tasto-journal
    -DTEXTS=${TASTO_BUILD_TEXTS_DIR}
    -DFONT=${TASTO_WEB_FONT}
    -DFONT_LICENSE=${TASTO_WEB_FONT_LICENSE}
    -DFONT_SUBSET=${TASTO_FONT_SUBSET}
    -DGLYPHS=${CMAKE_SOURCE_DIR}/src/dos/cp852.h
    -DNODE=${TASTO_NODE}
    -DICONS=${CMAKE_SOURCE_DIR}/tools/draw-icons.mjs
    -DXGETTEXT=${TASTO_XGETTEXT}
    -DMINIFY=${TASTO_MINIFY}
    -DCATALOGUE=${TASTO_CATALOGUE_PO}
    -DPAGE_CATALOGUE=${CMAKE_SOURCE_DIR}/tools/page-catalogue.mjs
    -P ${CMAKE_SOURCE_DIR}/cmake/scripts/assemble_site.cmake
  DEPENDS tasto tasto-journal texts ${TASTO_WEB_PAGE} ${TASTO_SHIPPED_TEXTS}
    ${CMAKE_SOURCE_DIR}/cmake/scripts/assemble_site.cmake ${CMAKE_SOURCE_DIR}/tools/draw-icons.mjs
    ${CMAKE_SOURCE_DIR}/src/dos/cp852.h
    ${TASTO_CATALOGUE_PO} ${CMAKE_SOURCE_DIR}/tools/page-catalogue.mjs
  COMMENT "Assembling the site in ${TASTO_SITE_DIR}"
  VERBATIM)
add_custom_target(site ALL DEPENDS ${TASTO_SITE_DIR}/sw.js)
