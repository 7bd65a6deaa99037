# The game's name and version, for --version, the settings screen, the log's first line and the packages.
# The git description is read at every build (it changes with each commit); the rest when CMake configures.
set(MANOR_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/GameInfo.h.in ${MANOR_GENERATED_DIR}/GameInfo.h @ONLY)
add_custom_target(game_git_description
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT=${MANOR_GENERATED_DIR}/GitDescription.h
            -P ${CMAKE_CURRENT_LIST_DIR}/WriteGitDescription.cmake
    BYPRODUCTS ${MANOR_GENERATED_DIR}/GitDescription.h
    COMMENT "Reading the git description" VERBATIM)
