# Installs array-demo as desktop software (menu entry, icons, AppStream data), sets up the .deb, and adds Windows resources.

set(ARRAYDEMO_APP_ID io.github.arraydemo.ArrayDemo)
# Date of the release named by PROJECT_VERSION; move it together with the version.
set(ARRAYDEMO_RELEASE_DATE 2026-12-17)

set(_pkg_dir ${PROJECT_SOURCE_DIR}/packaging)

if(TARGET array-demo)
  # The program links only system libraries, so the $ORIGIN run path that qt_standard_project_setup() gives
  # installed files would only be dead weight in /usr, where Debian does not allow one.
  set_property(TARGET array-demo PROPERTY INSTALL_RPATH "")
  install(TARGETS array-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET array-demo-window)
  # Started by array-demo for the window and PDF tables; not a command of its own.
  set_property(TARGET array-demo-window PROPERTY INSTALL_RPATH "")
  install(TARGETS array-demo-window RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/array-demo)
endif()
if(TARGET arraydemo-print)
  # Loaded by array-demo-window from its own folder on the first print.
  set_property(TARGET arraydemo-print PROPERTY INSTALL_RPATH "")
  install(TARGETS arraydemo-print LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/array-demo)
endif()

# Menu entry, icons and software-centre data are freedesktop.org conventions, of no use on Windows or macOS.
if(UNIX AND NOT APPLE)
  install(FILES ${_pkg_dir}/linux/${ARRAYDEMO_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  configure_file(${_pkg_dir}/linux/${ARRAYDEMO_APP_ID}.metainfo.xml.in
                 ${PROJECT_BINARY_DIR}/packaging/${ARRAYDEMO_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${ARRAYDEMO_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The PNGs are rendered from the SVG once and kept in the tree, so building needs no image tools.
  foreach(_size 16 24 32 48)
    install(FILES ${_pkg_dir}/icons/${_size}x${_size}/${ARRAYDEMO_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
  endforeach()
  install(FILES ${_pkg_dir}/icons/${ARRAYDEMO_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/array-demo)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/array-demo RENAME copyright)

# Configured on every host, not only on Windows, so that the resource script can be checked with a cross windres.
set(ARRAYDEMO_RC_DIR ${_pkg_dir}/windows)
configure_file(${_pkg_dir}/windows/array-demo.rc.in ${PROJECT_BINARY_DIR}/packaging/array-demo.rc @ONLY)

if(WIN32 AND TARGET array-demo)
  enable_language(RC)
  # The C++ targets carry -W options that windres rejects, so the resource compiles in a target of its own.
  add_library(array-demo-resources OBJECT ${PROJECT_BINARY_DIR}/packaging/array-demo.rc)
  target_sources(array-demo PRIVATE $<TARGET_OBJECTS:array-demo-resources>)
  if(MSVC)
    # The MSVC linker writes a manifest of its own; merge ours into it instead of adding a second one.
    target_compile_definitions(array-demo-resources PRIVATE ARRAYDEMO_NO_RC_MANIFEST)
    target_sources(array-demo PRIVATE ${_pkg_dir}/windows/array-demo.manifest)
  endif()
endif()

set(CPACK_PACKAGE_NAME array-demo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Array Demo developers")
set(CPACK_PACKAGE_CONTACT "Array Demo developers <arraydemo@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://arraydemo.github.io/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "step-by-step demonstration of a Pascal array program")
# Broken into lines here because the .deb shows the text as it is.
set(CPACK_PACKAGE_DESCRIPTION [[
A teaching aid for school informatics: a window plays a short Pascal
program over an array of 11 integers one step at a time, showing the
current program line, the memory cells of the variables and what the
program writes to the screen.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so shlibdeps cannot see them: the window draws with Liberation Sans and Liberation Mono, and Qt's
# own menus and dialogs take their Russian texts from Qt's translation files.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

include(CPack)
