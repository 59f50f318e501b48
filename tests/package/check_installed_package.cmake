# cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_SOURCE=... -DEXAMPLES_DIR=... -DCOMPONENTS=virtual,net
#       -DGENERATOR=... -DCXX_COMPILER=... -DCONSUMER_FLAGS=... -DDEFINITIONS_DIR=... -P check_installed_package.cmake
cmake_policy(VERSION 3.25)

set(prefix "${WORK_DIR}/prefix")
set(consumer_build "${WORK_DIR}/consumer")

function(run_step description)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    fail_check("${description} failed (${result}):\n${output}\n${error}")
  endif()
  set(step_output "${output}" PARENT_SCOPE)
endfunction()

function(fail_check message)
  file(REMOVE_RECURSE "${WORK_DIR}")
  message(FATAL_ERROR "${message}")
endfunction()

# The minimal host's answer when the virtual box took its command and gave the setting back.
set(minimal_host_success "send: kTLSuccess, request: kTLSuccess, host channel 5 muted: yes")
string(REPLACE "," ";" components "${COMPONENTS}")
# The examples run only with embedded files: they name no directory of definitions.
if("virtual" IN_LIST components AND NOT DEFINITIONS_DIR)
  set(run_minimal_host TRUE)
else()
  set(run_minimal_host FALSE)
endif()

# Runs a build of the minimal host, where it can run, and checks its answer.
function(check_minimal_host program)
  if(run_minimal_host)
    run_step("Running ${program}" "${program}")
    if(NOT step_output MATCHES "${minimal_host_success}")
      fail_check("Unexpected output of ${program}: ${step_output}")
    endif()
  endif()
endfunction()

function(configure_consumer build_dir component_list)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${CONSUMER_SOURCE}" -B "${build_dir}" -G "${GENERATOR}"
                          "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_PREFIX_PATH=${prefix}"
                          "-DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS}"
                          "-DTARNLINK_COMPONENTS=${component_list}" "-DTARNLINK_EXAMPLES_DIR=${EXAMPLES_DIR}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
  set(configure_result "${result}" PARENT_SCOPE)
  set(configure_output "${output}${error}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

run_step("Installing the library" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")

# The CMake package, asked for its components by a C++14 host.
configure_consumer("${consumer_build}" "${components}")
if(NOT configure_result EQUAL 0)
  fail_check("Configuring the consumer failed (${configure_result}):\n${configure_output}")
endif()
run_step("Building the consumer" "${CMAKE_COMMAND}" --build "${consumer_build}")
run_step("Running the consumer" "${consumer_build}/tarnlink_consumer" ${DEFINITIONS_DIR})
if(NOT step_output MATCHES "TarnLink consumer: [1-9][0-9]* commands")
  fail_check("Unexpected consumer output: ${step_output}")
endif()
check_minimal_host("${consumer_build}/minimal_host")
# A component the package does not have fails the host's configuration, naming it.
configure_consumer("${WORK_DIR}/consumer_unknown_component" "${components};frobnicator")
if(configure_result EQUAL 0 OR NOT configure_output MATCHES "TarnLink has no component frobnicator")
  fail_check("A missing component was not reported (${configure_result}):\n${configure_output}")
endif()

# pkg-config: the flags must point into the prefix and build the same program.
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(PKG_CONFIG)
  file(GLOB pc_file "${prefix}/*/pkgconfig/tarnlink.pc" "${prefix}/*/*/pkgconfig/tarnlink.pc")
  if(NOT pc_file)
    fail_check("tarnlink.pc was not installed under ${prefix}")
  endif()
  list(GET pc_file 0 pc_file)
  get_filename_component(pc_dir "${pc_file}" DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
  # The scratch prefix differs from the configured one: the file must find
  # its prefix relative to where it lies.
  run_step("Querying pkg-config" "${PKG_CONFIG}" --cflags --libs tarnlink)
  string(STRIP "${step_output}" pc_flags)
  if(NOT pc_flags MATCHES "-I[^ ]*/include" OR NOT pc_flags MATCHES "-ltarnlink")
    fail_check("Unexpected pkg-config flags: ${pc_flags}")
  endif()
  separate_arguments(pc_list UNIX_COMMAND "${pc_flags}")
  separate_arguments(sanitize_list UNIX_COMMAND "${CONSUMER_FLAGS}")
  string(REGEX MATCH "-L[^ ]+" library_dir_flag "${pc_flags}")
  string(SUBSTRING "${library_dir_flag}" 2 -1 library_dir)
  run_step("Building with pkg-config flags"
           "${CXX_COMPILER}" -std=c++17 ${sanitize_list} "${CONSUMER_SOURCE}/main.cpp" ${pc_list}
           "-Wl,-rpath,${library_dir}" -o "${WORK_DIR}/pkg_config_consumer")
  run_step("Running the pkg-config build" "${WORK_DIR}/pkg_config_consumer" ${DEFINITIONS_DIR})

  # Each library's file names it and the core it builds on.
  foreach(component IN LISTS components)
    run_step("Querying pkg-config for tarnlink_${component}" "${PKG_CONFIG}" --libs tarnlink_${component})
    if(NOT step_output MATCHES "-ltarnlink_${component} .*-ltarnlink( |\n|$)")
      fail_check("Unexpected pkg-config flags for tarnlink_${component}: ${step_output}")
    endif()
  endforeach()
  # README's line builds the minimal host.
  if("virtual" IN_LIST components)
    run_step("Querying pkg-config for the minimal host" "${PKG_CONFIG}" --cflags --libs tarnlink_virtual)
    separate_arguments(virtual_list UNIX_COMMAND "${step_output}")
    run_step("Building the minimal host with pkg-config flags"
             "${CXX_COMPILER}" -std=c++17 ${sanitize_list} "${EXAMPLES_DIR}/minimal_host.cpp" ${virtual_list}
             "-Wl,-rpath,${library_dir}" -o "${WORK_DIR}/pkg_config_minimal_host")
    check_minimal_host("${WORK_DIR}/pkg_config_minimal_host")
  endif()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
