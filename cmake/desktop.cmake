# What `cmake --install` puts on the desktop: the game, its menu entry, its
# icons in the shared icon theme and its manual page. The replay tool stays
# with the developers.
include(GNUInstallDirs)

set(zem_icon_sizes 16 32 48 64 128 256)

install(TARGETS zem)
install(FILES ${PROJECT_SOURCE_DIR}/data/zem.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Manual pages are installed compressed, as Debian's policy asks.
configure_file(${PROJECT_SOURCE_DIR}/data/zem.6.in ${PROJECT_BINARY_DIR}/zem.6 @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/zem.6.gz
  COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/zem.6 > ${PROJECT_BINARY_DIR}/zem.6.gz
  DEPENDS ${PROJECT_BINARY_DIR}/zem.6
  COMMENT "Compressing the manual page")
add_custom_target(manual ALL DEPENDS ${PROJECT_BINARY_DIR}/zem.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/zem.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

foreach(size ${zem_icon_sizes})
  set(folder ${PROJECT_BINARY_DIR}/icons/${size}x${size})
  add_custom_command(OUTPUT ${folder}/zem.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND mkicon ${size} ${folder}/zem.png
    DEPENDS mkicon
    COMMENT "Drawing the ${size} pixel icon")
  list(APPEND zem_icons ${folder}/zem.png)
  install(FILES ${folder}/zem.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${zem_icons})

if(BUILD_TESTING)
  # Builds the package and looks at it where the desktop would.
  add_test(NAME install_package
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/package.sh ${PROJECT_BINARY_DIR} ${CMAKE_CPACK_COMMAND} ${zem_icon_sizes})
  set_tests_properties(install_package PROPERTIES TIMEOUT 300)
endif()
