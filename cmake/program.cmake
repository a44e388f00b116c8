# The program as it runs and installs: its debug information in a file beside it, so that
# the program itself is only what is loaded, and the C++ runtime linked in, which spares
# every start the loading and relocating of the whole shared libstdc++ for the little of it
# that the program uses. The tests keep their debug information; a debugger finds the
# program's through the link objcopy leaves in it. The sanitizer build stays as the
# compiler makes it.
if(EMSCRIPTEN OR TASTO_SANITIZE)
  return()
endif()

target_link_options(tasto PRIVATE -static-libstdc++ -static-libgcc)

if(CMAKE_BUILD_TYPE MATCHES "Deb")
  add_custom_command(TARGET tasto POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug tasto tasto.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=tasto.debug tasto
    WORKING_DIRECTORY $<TARGET_FILE_DIR:tasto>
    VERBATIM)
endif()
