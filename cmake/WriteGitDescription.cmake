# Writes the checkout's `git describe` into a header, touching it only when it changed (so a build after a
# commit recompiles one file). Outside a checkout the description is empty.
find_package(Git QUIET)
set(description "")
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --tags --always --dirty
                    OUTPUT_VARIABLE description OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
        set(description "")
    endif()
endif()
file(WRITE "${OUT}.new" "// Written at build time from git: do not edit.\n#pragma once\n#define MANOR_GIT_DESCRIPTION \"${description}\"\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
