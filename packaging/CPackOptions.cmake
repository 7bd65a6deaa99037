# Read by CPack for each generator. The .deb packages leave the font to the distribution's own package, and each
# package's description starts with a synopsis of its own (CPack would put the project's in front of both).
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_COMPONENTS_ALL programs data)
    unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
# The .tar.gz has no symbols package beside it, so its programs are simply stripped.
if(CPACK_GENERATOR STREQUAL "TGZ")
    set(CPACK_STRIP_FILES ON)
endif()
