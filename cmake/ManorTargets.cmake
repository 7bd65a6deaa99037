# One static library per source folder; sources are picked up by glob so new files need no CMake edit.
function(manor_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    foreach(pattern IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/Classes)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/Classes)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# A GoogleTest binary from every test source under the given folders of tests/.
function(manor_test name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT
                         "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state"
                         LABELS ${name})
endfunction()

# Links every object of a screen library with only what the library links, so a call up into a folder above
# it fails the build (in the whole program the linker would find it among the objects pulled in anyway).
function(manor_layer_link_check library)
    add_executable(${library}_links ${PROJECT_SOURCE_DIR}/cmake/LayerLinkCheck.cpp)
    target_link_libraries(${library}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    set_target_properties(${library}_links PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer-links)
endfunction()
