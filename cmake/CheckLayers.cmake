# Fails when a file of the library includes a header of a layer above its
# own, private or public, or a public header whose layer is not known here.
# The layers, lowest first: platform, diagnostics, names, lifecycle, wire,
# text, dictionary, crc, command, runtime, hwcaps, then the facade (the files
# directly in src/), the C interface over it (c_api), and the satellite
# libraries, whose public headers no file of the library includes.
# With SATELLITE_DIRS, also checks the private headers of src/ that each
# satellite (the virtual device, the network library, the tool, the Python
# module) includes against the short list it is allowed below: a satellite
# builds on the public interface, and each reach into src/ is a decision.
# Run with -DSOURCE_DIR=<src> -DINCLUDE_DIR=<include> [-DSATELLITE_DIRS=<dir;dir>].
set(layers platform diagnostics names lifecycle wire text dictionary crc command runtime hwcaps facade c_api satellites)
cmake_policy(SET CMP0057 NEW)

# Each public header belongs to the layer whose code it declares: a file may
# include it from that layer on up.
set(public_header_layers
    TarnExport.h platform
    TarnNetExport.h platform
    TarnLimits.h platform
    TarnDiagnostics.h diagnostics
    TarnDictionary.h dictionary
    TarnCommand.h command
    TarnCommandByteCode.h command
    TarnHostInterfaces.h runtime
    TarnBasicConduit.h runtime
    TarnHWCaps.h hwcaps
    TarnHWCapsQueries.h hwcaps
    TarnHWCapsTable.h hwcaps
    TarnCommandFactory.h facade
    TarnScopedConduit.h facade
    TarnScopedListener.h facade
    TarnLink.h facade
    tarnlink.h c_api
    TarnVirtualDevice.h satellites
    tarnlink_virtual.h satellites
    TarnNetwork.h satellites
    tarnlink_net.h satellites)

function(public_header_layer header result)
  list(FIND public_header_layers "${header}" at)
  if(at EQUAL -1)
    set(${result} "" PARENT_SCOPE)
  else()
    math(EXPR at "${at} + 1")
    list(GET public_header_layers ${at} layer)
    set(${result} ${layer} PARENT_SCOPE)
  endif()
endfunction()

function(layer_of relative_path result)
  if(relative_path MATCHES "^tarnlink/(.+)$")
    public_header_layer("${CMAKE_MATCH_1}" layer)
    set(${result} "${layer}" PARENT_SCOPE)
    return()
  endif()
  string(FIND "${relative_path}" "/" slash)
  if(slash EQUAL -1)
    set(${result} facade PARENT_SCOPE)
  else()
    string(SUBSTRING "${relative_path}" 0 ${slash} folder)
    set(${result} ${folder} PARENT_SCOPE)
  endif()
endfunction()

set(violations "")
file(GLOB public_headers RELATIVE "${INCLUDE_DIR}/tarnlink" "${INCLUDE_DIR}/tarnlink/*.h")
foreach(header IN LISTS public_headers)
  public_header_layer("${header}" layer)
  if(layer STREQUAL "")
    list(APPEND violations "the public header ${header} has no layer in cmake/CheckLayers.cmake")
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(source IN LISTS sources)
  layer_of("${source}" own_layer)
  list(FIND layers ${own_layer} own_rank)
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    layer_of("${included}" included_layer)
    if(included_layer STREQUAL "")
      list(APPEND violations "${source} includes ${included}, a public header of no known layer")
      continue()
    endif()
    list(FIND layers ${included_layer} included_rank)
    if(included_rank GREATER own_rank)
      list(APPEND violations "${source} (${own_layer}) includes ${included} (${included_layer})")
    endif()
  endforeach()
endforeach()

# The private headers each satellite may include, by its folder: the C
# interface's boundary (for the C entry points a satellite adds), the wire
# format that the device and the server speak, the typed parameter access
# and the statement head that scripts and parsable text share.
set(allowed_virtual_device c_api/boundary.h wire/big_endian.h wire/wire_format.h)
set(allowed_net c_api/boundary.h wire/wire_format.h)
set(allowed_tools/tarnlink command/typed_access.h command/statement_head.h)
set(allowed_python/src dictionary/parameter_type_table.h command/statement_head.h)

get_filename_component(project_dir "${SOURCE_DIR}/.." ABSOLUTE)
foreach(satellite IN LISTS SATELLITE_DIRS)
  file(GLOB_RECURSE satellite_sources "${satellite}/*.h" "${satellite}/*.cpp")
  set(reached "")
  foreach(source IN LISTS satellite_sources)
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      if(NOT included MATCHES "^tarnlink/" AND EXISTS "${SOURCE_DIR}/${included}")
        list(APPEND reached "${included}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES reached)
  list(JOIN reached ", " reached_text)
  file(RELATIVE_PATH satellite_name "${project_dir}" "${satellite}")
  message(STATUS "${satellite_name} includes private headers: ${reached_text}")
  foreach(included IN LISTS reached)
    if(NOT included IN_LIST allowed_${satellite_name})
      list(APPEND violations "${satellite_name} includes the private header ${included}, which it is not allowed")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" report)
  message(FATAL_ERROR "Includes against the direction of the layers:\n${report}")
endif()
