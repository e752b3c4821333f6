# The V8i configuration's resource folder: the resources of resources/,
# copied into the build folder, with the command table's drafting sub-group
# 0x031D0B numbered 0x031D0B10 to 0x031D0B60 (0x031d0b01 to 0x031d0b06 in
# the default configuration). Copied at configure time; a changed resource
# file makes the next build configure again.
file(GLOB v8iResourceFiles CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
file(MAKE_DIRECTORY ${TRELVAMOND_RESOURCES_DIR})
foreach(source ${v8iResourceFiles})
    get_filename_component(name ${source} NAME)
    if(name STREQUAL "commands.rsc")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
        file(READ ${source} text)
        string(REGEX REPLACE "command 0x031d0b0([1-6]) " "command 0x031d0b\\10 " text "${text}")
        set(target ${TRELVAMOND_RESOURCES_DIR}/${name})
        set(old "")
        if(EXISTS ${target})
            file(READ ${target} old)
        endif()
        if(NOT old STREQUAL text)
            file(WRITE ${target} "${text}")
        endif()
    else()
        configure_file(${source} ${TRELVAMOND_RESOURCES_DIR}/${name} COPYONLY)
    endif()
endforeach()
