# What a player installs: the game (as xingji-zhuangyuan), its headless runner, the shipped data in the
# standard data folder, the desktop entry, icons, software-centre metainfo, the man page and the licences;
# and the .deb and .tar.gz that CPack makes of them (scripts/package).
set(MANOR_APP_ID org.xingjizhuangyuan.Game)
# The day this version was released, for the metainfo and the man page.
set(MANOR_RELEASE_DATE 2026-12-25)
configure_file(packaging/${MANOR_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${MANOR_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/${MANOR_PACKAGE}.6.in ${CMAKE_BINARY_DIR}/packaging/${MANOR_PACKAGE}.6 @ONLY)

install(PROGRAMS $<TARGET_FILE:game> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${MANOR_PACKAGE})
install(PROGRAMS $<TARGET_FILE:headless> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${MANOR_PACKAGE}-headless)
# Installed under their own names, so strip them by hand when asked (cmake --install --strip, CPack).
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program ${MANOR_PACKAGE} ${MANOR_PACKAGE}-headless)
            execute_process(COMMAND ${CMAKE_STRIP} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
        endforeach()
    endif()")
# The demo scene serves the engine layer's own tests only.
install(DIRECTORY ${MANOR_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${MANOR_PACKAGE}
        PATTERN demo EXCLUDE)
install(FILES packaging/${MANOR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${MANOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 64 128 256 512)
    install(FILES packaging/icons/${size}x${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${MANOR_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/${MANOR_PACKAGE}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES LICENSE COPYRIGHT CREDITS.md README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${MANOR_PACKAGE})

set(CPACK_PACKAGE_NAME ${MANOR_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${MANOR_TITLE}: ${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VENDOR "${MANOR_TITLE} developers")
set(CPACK_PACKAGE_CONTACT "${MANOR_TITLE} developers <maintainers@xingjizhuangyuan.invalid>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_FILE_NAME ${MANOR_PACKAGE}_${PROJECT_VERSION}_${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${PROJECT_DESCRIPTION}
 A single-player game in Simplified Chinese: run a manor on a frontier world and send
 expeditions onto the tile maps of twelve stages.")
include(CPack)
