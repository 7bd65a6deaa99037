# System libraries, all installed from Debian packages by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
# GoogleTest and Google Benchmark are looked for by tests/ and bench/, only when those are built.
find_package(pugixml REQUIRED)
find_package(RapidJSON QUIET)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(LIBUNIBREAK REQUIRED IMPORTED_TARGET libunibreak)
# Names the functions, files and lines of a crash's backtrace.
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)
# Asks the X server whether a window manager runs (fullscreen needs one, or is done by hand).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

add_library(rapidjson_headers INTERFACE)
target_include_directories(rapidjson_headers SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})

# The CJK font that texts render with when the data folder has no copy of its own (the .deb depends on the
# distribution's font package instead of carrying it).
set(MANOR_SYSTEM_CJK_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH "The system's CJK font")
# The ranking service's HTTP server (its pkg-config file carries the defines the package was built with) and
# the Redis client of its second store.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)
