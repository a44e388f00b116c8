# The programs as they run and install: the tutor, and the journal's own program, which it
# starts for every exercise it records. A cold start reads the whole of a program's file
# from the disk, and every start maps and relocates what it loads, so each is kept to what
# is loaded:
# - the C++ runtime linked in, which spares every start the loading and relocating of the
#   whole shared libstdc++ for the little of it that the program uses;
# - every function and datum in a section of its own, and the sections nothing uses left
#   out of the link;
# - the relative relocations packed (DT_RELR), a few hundred bytes instead of 56 kB;
# - no maths library, whose loading alone costs some 300 kB of memory: rounding is
#   compiled inline, which needs neither errno nor the floating-point exceptions from it
#   (nothing here reads them), and the synthesiser computes its own sines. A call into
#   the library shows as libm.so.6 in `readelf -d build/tasto`;
# - its debug information and symbols in tasto.debug (tasto-journal.debug) beside it, which
#   a debugger finds through the link objcopy leaves in the program.
# The tests keep their debug information; the sanitizer build stays as the compiler makes
# it.
if(EMSCRIPTEN OR TASTO_SANITIZE)
  return()
endif()

foreach(target tasto tasto-journal tasto_core tasto_journal)
  target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections -fno-math-errno
    -fno-trapping-math)
endforeach()
foreach(program tasto tasto-journal)
  target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections
    -Wl,-z,pack-relative-relocs)
  if(CMAKE_BUILD_TYPE MATCHES "Deb")
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${program} ${program}.debug
      COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${program}.debug ${program}
      WORKING_DIRECTORY $<TARGET_FILE_DIR:${program}>
      VERBATIM)
  endif()
endforeach()
