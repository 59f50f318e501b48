# tarnlink_msvc_import_library(TARGET)
# An import library that MSVC's linker reads, beside the GNU one: the linker
# writes the DLL's exports as lib/<TARGET>.def, and llvm-dlltool (or
# MinGW-w64's dlltool) makes lib/<TARGET>.lib from it. Both are installed in
# lib/. A host that uses only the C interface (tarnlink.h) links against it.
find_program(TARNLINK_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool x86_64-w64-mingw32-dlltool)

function(tarnlink_msvc_import_library target)
  if(NOT MINGW)
    return()
  endif()
  if(NOT TARNLINK_DLLTOOL)
    message(WARNING "No dlltool was found: ${target}.lib for MSVC is not made")
    return()
  endif()
  set(def "${PROJECT_BINARY_DIR}/lib/${target}.def")
  set(lib "${PROJECT_BINARY_DIR}/lib/${target}.lib")
  file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
  target_link_options(${target} PRIVATE "-Wl,--output-def,${def}")
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND "${TARNLINK_DLLTOOL}" -m i386:x86-64 -d "${def}" -D $<TARGET_FILE_NAME:${target}>
                             -l "${lib}"
                     BYPRODUCTS "${def}" "${lib}"
                     COMMENT "Making the MSVC import library ${target}.lib")
  install(FILES "${def}" "${lib}" DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
endfunction()
