# What a player installs: the game (as xingji-zhuangyuan), its headless runner, the shipped data in the
# standard data folder, the desktop entry, icons, software-centre metainfo, the man pages and the licences;
# and the packages that CPack makes of them (scripts/package): the programs (xingji-zhuangyuan), the data every
# architecture shares (xingji-zhuangyuan-data), their debug symbols (-dbgsym) and a .tar.gz of the whole tree.
set(MANOR_APP_ID org.xingjizhuangyuan.Game)
# The day this version was released, for the metainfo and the man pages.
set(MANOR_RELEASE_DATE 2026-12-25)
set(MANOR_DATA_PACKAGE ${MANOR_PACKAGE}-data)
# Who answers for the packages, and the game's home on the web. A software centre links the home and loads the
# screenshots from below it (the pictures of docs/screenshots/ published there), so with no home named the
# metainfo has neither rather than a link that leads nowhere.
set(MANOR_MAINTAINER "${MANOR_TITLE} developers <maintainers@xingjizhuangyuan.invalid>" CACHE STRING
    "The packages' maintainer, as Name <address>")
set(MANOR_HOMEPAGE "" CACHE STRING "The game's home page (https://...); the screenshots are looked for in its screenshots/")
include(cmake/MetainfoWeb.cmake)
configure_file(packaging/${MANOR_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${MANOR_APP_ID}.metainfo.xml @ONLY)

# Programs in the games folder, as the distribution keeps them; ../share/ beside them is still the data.
set(MANOR_INSTALL_GAMESDIR games)
install(PROGRAMS $<TARGET_FILE:game> DESTINATION ${MANOR_INSTALL_GAMESDIR} RENAME ${MANOR_PACKAGE} COMPONENT programs)
install(PROGRAMS $<TARGET_FILE:headless> DESTINATION ${MANOR_INSTALL_GAMESDIR} RENAME ${MANOR_PACKAGE}-headless
        COMPONENT programs)
# Installed under their own names, so strip them by hand when asked (cmake --install --strip). The compiler's
# name tag goes always: it is no use to a player and no debugger needs it.
install(CODE "
    foreach(program ${MANOR_PACKAGE} ${MANOR_PACKAGE}-headless)
        set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${MANOR_INSTALL_GAMESDIR}/\${program}\")
        execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note \"\${installed}\")
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND ${CMAKE_STRIP} \"\${installed}\")
        endif()
    endforeach()" COMPONENT programs)

# The demo scene serves the engine layer's own tests only; the font is the distribution's (the .deb depends on
# its package), so only the .tar.gz for other systems carries a copy.
install(DIRECTORY ${MANOR_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${MANOR_PACKAGE} COMPONENT data
        PATTERN demo EXCLUDE PATTERN fonts EXCLUDE)
install(DIRECTORY ${MANOR_RESOURCES_DIR}/fonts DESTINATION ${CMAKE_INSTALL_DATADIR}/${MANOR_PACKAGE} COMPONENT font)
install(FILES LICENSE COPYRIGHT DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${MANOR_PACKAGE} COMPONENT font)

install(FILES packaging/${MANOR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT programs)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${MANOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT programs)
foreach(size 16 32 48 64 128 256 512)
    install(FILES packaging/icons/${size}x${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${MANOR_APP_ID}.png COMPONENT programs)
endforeach()
install(FILES packaging/icons/scalable.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${MANOR_APP_ID}.svg COMPONENT programs)

# Man pages and changelogs go in compressed, without a time stamp, as the distribution's tools would leave them.
find_program(MANOR_GZIP gzip REQUIRED)
function(manor_gzip source output)
    add_custom_command(OUTPUT ${output} COMMAND ${MANOR_GZIP} -9nc ${source} > ${output} DEPENDS ${source} VERBATIM)
endfunction()
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
foreach(page ${MANOR_PACKAGE} ${MANOR_PACKAGE}-headless)
    configure_file(packaging/${page}.6.in ${packaging_out}/${page}.6 @ONLY)
    manor_gzip(${packaging_out}/${page}.6 ${packaging_out}/${page}.6.gz)
    install(FILES ${packaging_out}/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT programs)
    list(APPEND packaging_files ${packaging_out}/${page}.6.gz)
endforeach()
configure_file(packaging/changelog.in ${packaging_out}/changelog @ONLY)
configure_file(packaging/copyright.in ${packaging_out}/copyright @ONLY)
manor_gzip(${packaging_out}/changelog ${packaging_out}/changelog.Debian.gz)
list(APPEND packaging_files ${packaging_out}/changelog.Debian.gz)
add_custom_target(packaging_files ALL DEPENDS ${packaging_files})
foreach(package_component ${MANOR_PACKAGE}:programs ${MANOR_DATA_PACKAGE}:data)
    string(REPLACE ":" ";" pair ${package_component})
    list(GET pair 0 package)
    list(GET pair 1 component)
    install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES CREDITS.md README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${MANOR_PACKAGE} COMPONENT programs)

set(CPACK_PACKAGE_NAME ${MANOR_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VENDOR "${MANOR_TITLE} developers")
set(CPACK_PACKAGE_CONTACT "${MANOR_MAINTAINER}")
if(MANOR_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MANOR_HOMEPAGE}")
endif()
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_FILE_NAME ${MANOR_PACKAGE}_${PROJECT_VERSION}_${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The packages' own revision of this version (packaging/changelog.in).
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The .deb chooses its components (no font) in packaging/CPackOptions.cmake; the .tar.gz keeps them all.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/CPackOptions.cmake)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The programs are stripped into the -dbgsym package (its .debug files found by build id).
set(CPACK_DEBIAN_PROGRAMS_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${MANOR_PACKAGE})
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "${MANOR_DATA_PACKAGE} (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}), fonts-wqy-microhei")
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "manor and space expedition game
A single-player game in Chinese or English: run a manor on a frontier world
(buildings, workers, gathering, crafting, a shop and heroes) and send
expeditions onto the tile maps of twelve stages, where the party lifts the
fog, eats food with every step and meets monsters in automatic battles.

This package holds the game and its headless runner for tests and bots.")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME ${MANOR_DATA_PACKAGE})
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_DESCRIPTION "data for the manor and space expedition game
The pictures, sounds, layouts and tables of ${MANOR_PACKAGE}, a single-player
game in Chinese or English about a manor on a frontier world and expeditions
into space. They are the same on every architecture.")
# Each package says why lintian's warnings about it do not apply (packaging/README.md has the longer story).
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${MANOR_PACKAGE} COMPONENT programs)
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${MANOR_DATA_PACKAGE} COMPONENT data)
include(CPack)
