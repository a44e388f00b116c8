# What an installed terminal program brings beside itself: its manual page, and a desktop
# menu entry with its icon, so that it starts from a desktop's menu in a terminal.
if(EMSCRIPTEN)
  return()
endif()
install(FILES ${CMAKE_SOURCE_DIR}/man/tasto.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/tasto.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/tasto.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
