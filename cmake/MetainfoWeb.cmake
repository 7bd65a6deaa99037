# The metainfo's link to the game's home and its screenshots, which a software centre loads from below that home
# (MANOR_HOMEPAGE/screenshots/NAME.png: the pictures of docs/screenshots/, published there). Each entry is
# file|Chinese caption|English caption. Nothing when no home is named.
set(MANOR_METAINFO_SCREENSHOTS
    "manor.png|庄园：建筑、工人和每天的收入|The manor: buildings, workers and the day's income"
    "build.png|建造新的建筑|Raising a new building"
    "map.png|远征地图上的战争迷雾|An expedition map under the fog"
    "battle.png|与怪物的自动战斗|An automatic battle with a monster"
    "settlement.png|战斗后的战利品|The spoils after a battle")
set(MANOR_METAINFO_WEB "")
if(MANOR_HOMEPAGE)
    if(NOT MANOR_HOMEPAGE MATCHES "^https?://")
        message(FATAL_ERROR "MANOR_HOMEPAGE must be an http(s) address, not '${MANOR_HOMEPAGE}'")
    endif()
    string(REGEX REPLACE "/+$" "" home "${MANOR_HOMEPAGE}")
    string(APPEND MANOR_METAINFO_WEB "  <url type=\"homepage\">${home}</url>\n  <screenshots>\n")
    set(kind " type=\"default\"")
    foreach(shot IN LISTS MANOR_METAINFO_SCREENSHOTS)
        string(REPLACE "|" ";" parts "${shot}")
        list(GET parts 0 file)
        list(GET parts 1 chinese)
        list(GET parts 2 english)
        if(NOT EXISTS ${CMAKE_SOURCE_DIR}/docs/screenshots/${file})
            message(FATAL_ERROR "The metainfo names docs/screenshots/${file}, which is not there")
        endif()
        # The picture's size from its PNG header (width and height, four bytes each, from byte 16).
        file(READ ${CMAKE_SOURCE_DIR}/docs/screenshots/${file} size OFFSET 16 LIMIT 8 HEX)
        string(SUBSTRING "${size}" 0 8 width)
        string(SUBSTRING "${size}" 8 8 height)
        math(EXPR width "0x${width}")
        math(EXPR height "0x${height}")
        string(APPEND MANOR_METAINFO_WEB "    <screenshot${kind}>\n"
               "      <caption>${english}</caption>\n"
               "      <caption xml:lang=\"zh-CN\">${chinese}</caption>\n"
               "      <image type=\"source\" width=\"${width}\" height=\"${height}\">${home}/screenshots/${file}</image>\n"
               "    </screenshot>\n")
        set(kind "")
    endforeach()
    string(APPEND MANOR_METAINFO_WEB "  </screenshots>\n")
endif()
