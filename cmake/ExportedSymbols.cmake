# The shared libraries export their public interface and nothing else. ELF
# linkers take the version script ExportedSymbols.map; a DLL exports what its
# export macros mark, and nothing more.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND UNIX AND NOT APPLE)
  set(TARNLINK_ELF_EXPORTS ON)
else()
  set(TARNLINK_ELF_EXPORTS OFF)
endif()

# tarnlink_export_public_interface(<target>): applies the above to <target>.
function(tarnlink_export_public_interface target)
  if(TARNLINK_ELF_EXPORTS)
    set(script "${PROJECT_SOURCE_DIR}/cmake/ExportedSymbols.map")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${script}")
  endif()
endfunction()
