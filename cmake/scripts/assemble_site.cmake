# Lays out the browser edition's site from the page, the built program and its journal
# module, the prepared texts, the font and the Croatian of the page's own texts, then writes the service worker with the list of the site's files and a
# version drawn from their content, so that a browser takes up a changed site and keeps
# the whole of it for visits without a network.
# Run with cmake -DSITE= -DPAGE= -DPROGRAM= -DJOURNAL= -DTEXTS= -DFONT= -DFONT_LICENSE=
# -DFONT_SUBSET= -DGLYPHS= -DNODE= -DICONS= -DXGETTEXT= -DMINIFY= -DCATALOGUE= -DPAGE_CATALOGUE=
# -P.
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/texts ${SITE}/fonts)

file(GLOB page_files ${PAGE}/*.html ${PAGE}/*.css ${PAGE}/*.js ${PAGE}/*.webmanifest)
file(COPY ${page_files} ${PROGRAM}.js ${PROGRAM}.wasm ${JOURNAL}.js ${JOURNAL}.wasm
  DESTINATION ${SITE})

# The font holds the glyphs of the code page's table (GLYPHS, the header that has it), and
# Latin letters and punctuation for the page's notices, which the program writes in UTF-8.
# The kerning and ligatures the screen turns off are left out, and FontForge's time stamp;
# hinting and the names, with the copyright, stay.
file(READ ${GLYPHS} header)
string(REGEX MATCH "cp852ToUnicode = {[^}]*}" table "${header}")
string(REGEX MATCHALL "0x[0-9A-Fa-f]+" glyphs "${table}")
list(LENGTH glyphs count)
if(NOT count EQUAL 256)
  message(FATAL_ERROR "${GLYPHS}: ${count} glyphs in the code page's table, not 256")
endif()
list(TRANSFORM glyphs REPLACE "^0x" "U+")
list(JOIN glyphs "," unicodes)
get_filename_component(font_name ${FONT} NAME)
execute_process(
  COMMAND ${FONT_SUBSET} ${FONT} --unicodes=${unicodes},U+0020-017F,U+2010-2027
    --layout-features= --drop-tables+=FFTM --name-IDs=* --name-legacy --name-languages=*
    --output-file=${SITE}/fonts/${font_name}
  COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${FONT_LICENSE} ${SITE}/fonts/DejaVuSansMono-LICENSE.txt)
execute_process(COMMAND ${NODE} ${ICONS} ${SITE} COMMAND_ERROR_IS_FATAL ANY)

# The page's texts are marked tr() and trLater() in its scripts, as the suite's check of the
# catalogue reads them.
file(GLOB page_scripts ${PAGE}/*.js)
execute_process(
  COMMAND ${XGETTEXT} --from-code=UTF-8 --language=JavaScript --no-location
    --keyword=tr --keyword=trLater --output=${SITE}/../page.pot ${page_scripts}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${NODE} ${PAGE_CATALOGUE} ${CATALOGUE} ${SITE}/../page.pot ${SITE}/catalogue.js
  COMMAND_ERROR_IS_FATAL ANY)

# The page's own scripts and style, minified one by one: each stays the module it is, with
# the same imports and exports, and nothing newer in its syntax is lowered. The program's
# and the journal module's loaders come minified from emscripten.
file(GLOB page_sources ${PAGE}/*.js ${PAGE}/*.css)
set(minified ${SITE}/catalogue.js)
foreach(source ${page_sources})
  get_filename_component(name ${source} NAME)
  list(APPEND minified ${SITE}/${name})
endforeach()
foreach(file ${minified})
  execute_process(
    COMMAND ${MINIFY} ${file} --minify --log-level=warning --outfile=${file} --allow-overwrite
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The texts' names: the page looks a typed name up here before fetching it.
file(GLOB texts RELATIVE ${TEXTS} ${TEXTS}/*.txt)
list(SORT texts)
file(COPY ${TEXTS}/ DESTINATION ${SITE}/texts FILES_MATCHING PATTERN "*.txt")
list(JOIN texts "\",\n  \"" names)
file(WRITE ${SITE}/texts/index.json "[\n  \"${names}\"\n]\n")

# Every file with its SHA-256, the page under the address of its directory.
file(GLOB_RECURSE site_files RELATIVE ${SITE} ${SITE}/*)
list(SORT site_files)
set(hashes "")
set(entries "")
foreach(name ${site_files})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${hash} ${name}\n")
  set(address ${name})
  if(name STREQUAL "index.html")
    set(address "./")
  endif()
  list(APPEND entries "[\"${address}\", \"${hash}\"]")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
list(JOIN entries ",\n  " listed)
set(SITE_FILES "[\n  ${listed}\n]")
set(SITE_VERSION ${version})
configure_file(${PAGE}/sw.js.in ${SITE}/sw.js @ONLY)
