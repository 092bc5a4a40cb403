# The Debian package: `cmake --build build --target package` (or cpack -G DEB).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zem)
set(CPACK_PACKAGE_CONTACT "zem developers <developers@zem.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade maze game: eat every dot while four monsters hunt you")
set(CPACK_PACKAGE_DESCRIPTION
"A yellow disc eats its way through a maze of 154 dots and 4 power dots
while four monsters hunt it. A power dot frightens the monsters for a
while, and a frightened monster that the disc touches is eaten. Each
cleared maze starts a harder stage; the ten best scores are kept in a
ranking with the players' names.")
# dpkg-shlibdeps names the libraries the game really links, with their
# versions; the font for its texts is looked up at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-roboto-unhinted | fonts-liberation2")
set(CPACK_STRIP_FILES ON)
include(CPack)

if(BUILD_TESTING)
  # Builds the package, looks at it where the desktop would, and lets the
  # distribution's checkers judge it.
  add_test(NAME install_package
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/package.sh ${PROJECT_BINARY_DIR} ${CMAKE_CPACK_COMMAND}
      ${zem_app_id} ${zem_icon_sizes})
  set_tests_properties(install_package PROPERTIES TIMEOUT 300)
endif()
