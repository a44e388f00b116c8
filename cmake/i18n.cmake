# The translators' catalogues (po/*.po) are built into the program, which reads them itself:
# no locale has to be generated on the machine, and the page has them too. Editing a
# catalogue makes the next build configure again and take it in. The libFuzzer build takes
# this file too, for its own library of the program's sources.
if(NOT TASTO_CATALOGUE_TARGET)
  set(TASTO_CATALOGUE_TARGET tasto_core)
endif()
set(TASTO_CATALOGUE_PO ${CMAKE_CURRENT_LIST_DIR}/../po/hr.po)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TASTO_CATALOGUE_PO})
file(READ ${TASTO_CATALOGUE_PO} TASTO_CATALOGUE_TEXT)
string(FIND "${TASTO_CATALOGUE_TEXT}" ")tasto_po\"" TASTO_CATALOGUE_CLASH)
if(NOT TASTO_CATALOGUE_CLASH EQUAL -1)
  message(FATAL_ERROR "po/hr.po holds the delimiter the build embeds it with")
endif()
set(TASTO_CATALOGUE_SOURCE ${CMAKE_BINARY_DIR}/generated/croatian_catalogue.cpp)
file(CONFIGURE OUTPUT ${TASTO_CATALOGUE_SOURCE} @ONLY CONTENT
  "// Made by the build from po/hr.po.\n#include <string_view>\nnamespace tasto {\nextern const std::string_view croatianCatalogueText;\nconst std::string_view croatianCatalogueText = R\"tasto_po(@TASTO_CATALOGUE_TEXT@)tasto_po\";\n}\n")
target_sources(${TASTO_CATALOGUE_TARGET} PRIVATE ${TASTO_CATALOGUE_SOURCE})
