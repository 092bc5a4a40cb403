# The Debian package: `cmake --build build --target package` (or cpack -G DEB).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zem)
set(CPACK_PACKAGE_CONTACT "zem developers")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "zem developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade maze game: eat every dot while four monsters hunt you")
set(CPACK_PACKAGE_DESCRIPTION
"A yellow disc eats its way through a maze of 154 dots and 4 power dots
while four monsters hunt it. A power dot frightens the monsters for a
while, and a frightened monster that the disc touches is eaten. Each
cleared maze starts a harder stage; the ten best scores are kept in a
ranking with the players' names.")
# The libraries the game loads, and a font for its texts; dpkg-shlibdeps adds
# the versions and the C and C++ runtimes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-2.0-0, libsdl2-ttf-2.0-0, libfontconfig1, libpng16-16, fonts-roboto-unhinted | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
