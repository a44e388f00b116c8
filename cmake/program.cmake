# The program as it runs and installs. A cold start reads the whole of the program's file
# from the disk, and every start maps and relocates what it loads, so the program is kept
# to what is loaded:
# - the C++ runtime linked in, which spares every start the loading and relocating of the
#   whole shared libstdc++ for the little of it that the program uses;
# - every function and datum in a section of its own, and the sections nothing uses left
#   out of the link;
# - the relative relocations packed (DT_RELR), a few hundred bytes instead of 56 kB;
# - no maths library, whose loading alone costs some 300 kB of memory: rounding is
#   compiled inline, which needs neither errno nor the floating-point exceptions from it
#   (nothing here reads them), and the synthesiser computes its own sines. A call into
#   the library shows as libm.so.6 in `readelf -d build/tasto`;
# - its debug information and symbols in tasto.debug beside it, which a debugger finds
#   through the link objcopy leaves in the program.
# The tests keep their debug information; the sanitizer build stays as the compiler makes
# it.
if(EMSCRIPTEN OR TASTO_SANITIZE)
  return()
endif()

foreach(target tasto tasto_core tasto_journal)
  target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections -fno-math-errno
    -fno-trapping-math)
endforeach()
target_link_options(tasto PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections
  -Wl,-z,pack-relative-relocs)

if(CMAKE_BUILD_TYPE MATCHES "Deb")
  add_custom_command(TARGET tasto POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug tasto tasto.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=tasto.debug tasto
    WORKING_DIRECTORY $<TARGET_FILE_DIR:tasto>
    VERBATIM)
endif()
