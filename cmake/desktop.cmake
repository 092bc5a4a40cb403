# What `cmake --install` puts on the desktop: the game in the games folder,
# its menu entry and its description for software centres under one id, its
# icons in the shared icon theme, its manual page in section 6, and its
# changelog and copyright. The replay tool stays with the developers.
include(GNUInstallDirs)

# The id software centres know zem by: the menu entry's file name and the
# metainfo's component id. The project has no public home yet, so the name
# of a domain that cannot be anyone else's stands in.
set(zem_app_id invalid.zem.zem)
# Where the README's pictures in docs/ are published for software centres.
set(ZEM_HOME "https://zem.invalid" CACHE STRING "The project's public home page")
set(zem_icon_sizes 16 32 48 64 128 256)

# Debian's policy asks for manual pages and changelogs compressed.
function(zem_compressed name source)
  set(output ${PROJECT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  add_custom_target(${name}_gz ALL DEPENDS ${output})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)

install(TARGETS zem RUNTIME DESTINATION games)
# A stripped install drops the compilers' notes too, as the distribution's do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/zem\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${PROJECT_SOURCE_DIR}/data/zem.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${zem_app_id}.desktop)

configure_file(${PROJECT_SOURCE_DIR}/data/zem.metainfo.xml.in ${PROJECT_BINARY_DIR}/${zem_app_id}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${zem_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

configure_file(${PROJECT_SOURCE_DIR}/data/zem.6.in ${PROJECT_BINARY_DIR}/zem.6 @ONLY)
zem_compressed(zem.6 ${PROJECT_BINARY_DIR}/zem.6)
install(FILES ${PROJECT_BINARY_DIR}/zem.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

zem_compressed(changelog ${PROJECT_SOURCE_DIR}/data/changelog)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/data/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
