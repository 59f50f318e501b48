# What an installed TarnLink consists of, and the Debian packages made from it.
#
# Install components, one per package:
#   runtime  the shared libraries under their SONAME            libtarnlink<major>
#   dev      headers, link names, import libraries, the CMake
#            package and the pkg-config files                   libtarnlink-dev
#   tools    the tarnlink tool                                  tarnlink-tools
#   python   the Python module and its stub                     python3-tarnlink
# `cmake --install <build> --component <name>` installs one of them; the
# Python wheel is made from the python and runtime components.

set(TARNLINK_RUNTIME_PACKAGE "libtarnlink${PROJECT_VERSION_MAJOR}")

# tarnlink_install_library(TARGET DESCRIPTION [REQUIRES PKG...])
# Installs a shared library of the package: the library itself for running
# hosts, its link name and import library for building them, and a
# pkg-config file <TARGET>.pc that pulls in the libraries it builds on.
# A host that links the target compiles as C++17 at least, as the public
# headers need.
function(tarnlink_install_library target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "REQUIRES")
  target_compile_features(${target} INTERFACE cxx_std_17)
  install(TARGETS ${target} EXPORT TarnLinkTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

  # The pkg-config file finds its prefix relative to itself, so an installed
  # tree can be moved (or installed with --prefix) and still be found.
  file(RELATIVE_PATH TARNLINK_PC_RELATIVE_PREFIX "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
  set(TARNLINK_PC_NAME ${target})
  set(TARNLINK_PC_DESCRIPTION "${description}")
  list(JOIN arg_REQUIRES " " TARNLINK_PC_REQUIRES)
  configure_file("${PROJECT_SOURCE_DIR}/cmake/tarnlink.pc.in" "${PROJECT_BINARY_DIR}/${target}.pc" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/${target}.pc" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endfunction()

# The headers and the CMake package, which finds the libraries as components:
# find_package(TarnLink COMPONENTS virtual net).
function(tarnlink_install_development_files)
  include(CMakePackageConfigHelpers)
  set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/TarnLink)
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/tarnlink" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
  configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/TarnLinkConfig.cmake.in"
                                "${PROJECT_BINARY_DIR}/TarnLinkConfig.cmake" INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file("${PROJECT_BINARY_DIR}/TarnLinkConfigVersion.cmake"
                                   COMPATIBILITY SameMajorVersion)
  install(EXPORT TarnLinkTargets NAMESPACE TarnLink:: DESTINATION ${package_dir} COMPONENT dev)
  install(FILES "${PROJECT_BINARY_DIR}/TarnLinkConfig.cmake" "${PROJECT_BINARY_DIR}/TarnLinkConfigVersion.cmake"
          DESTINATION ${package_dir} COMPONENT dev)
endfunction()

# tarnlink_add_python_package(SOURCE_DIR)
# Adds the Python module's directory with its install rules in the python
# component. The module finds the shared libraries beside itself too, where
# the wheel puts them.
function(tarnlink_add_python_package source_dir)
  set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME python)
  add_subdirectory("${source_dir}")
  get_directory_property(extensions DIRECTORY "${source_dir}" BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS extensions)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "MODULE_LIBRARY")
      set_property(TARGET ${target} APPEND PROPERTY INSTALL_RPATH "$ORIGIN")
      set_property(GLOBAL PROPERTY TARNLINK_PYTHON_MODULE_BUILT TRUE)
    endif()
  endforeach()
endfunction()

# The Debian packages, made by `cpack` in the build tree (scripts/release.sh).
# Each names the packages it needs; dpkg-shlibdeps adds the system libraries.
function(tarnlink_configure_debian_packages)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME tarnlink)
  set(CPACK_PACKAGE_VENDOR "The TarnLink developers")
  set(CPACK_PACKAGE_CONTACT "The TarnLink developers <tarnlink@localhost>")
  set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
  set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The tool and the module link libraries of the runtime package, which the
  # build machine does not have installed: dpkg-shlibdeps finds them here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}" "${PROJECT_BINARY_DIR}/virtual_device"
                                                  "${PROJECT_BINARY_DIR}/net")
  set(same_version_runtime "${TARNLINK_RUNTIME_PACKAGE} (= ${PROJECT_VERSION})")

  set(CPACK_COMPONENTS_ALL runtime dev)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${TARNLINK_RUNTIME_PACKAGE})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "TarnLink shared libraries\n${PROJECT_DESCRIPTION}: \
the library, its virtual device and its network library.")
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

  set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtarnlink-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${same_version_runtime}")
  set(CPACK_DEBIAN_DEV_DESCRIPTION "TarnLink development files\n${PROJECT_DESCRIPTION}: the headers, \
the CMake package TarnLink and the pkg-config files tarnlink, tarnlink_virtual and tarnlink_net.")

  if(TARGET tarnlink_tool)
    list(APPEND CPACK_COMPONENTS_ALL tools)
    set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME tarnlink-tools)
    set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${same_version_runtime}")
    set(CPACK_DEBIAN_TOOLS_DESCRIPTION "TarnLink command-line tool\n${PROJECT_DESCRIPTION}: \
the tarnlink tool runs command scripts, answers capability questions and serves devices.")
  endif()

  get_property(python_module_built GLOBAL PROPERTY TARNLINK_PYTHON_MODULE_BUILT)
  if(python_module_built)
    get_directory_property(python_minor DIRECTORY "${PROJECT_SOURCE_DIR}/python" DEFINITION Python_VERSION_MINOR)
    # The module is built for one minor version of the interpreter.
    list(APPEND CPACK_COMPONENTS_ALL python)
    math(EXPR next_minor "${python_minor} + 1")
    set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-tarnlink)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
        "${same_version_runtime}, python3 (>= 3.${python_minor}), python3 (<< 3.${next_minor})")
    set(CPACK_DEBIAN_PYTHON_DESCRIPTION "TarnLink Python module\n${PROJECT_DESCRIPTION}: \
the module tarnlink with its type stub.")
  endif()
  include(CPack)
endfunction()
