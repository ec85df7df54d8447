# Fails when a source file includes what its layer may not: run as
#   cmake -DROOT=<source tree> -P check_layers.cmake
# names/: the standard library and names/ only. core/: that and core/. platform/: no front end.
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/names/*.h ${ROOT}/names/*.cpp
     ${ROOT}/core/*.h ${ROOT}/core/*.cpp
     ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)

set(broken "")
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[a-z]+" layer ${source})
    if(layer STREQUAL "names")
        set(allowed "names")
        set(standardOnly TRUE)
    elseif(layer STREQUAL "core")
        set(allowed "names|core")
        set(standardOnly TRUE)
    else()
        set(allowed "names|core|platform")
        set(standardOnly FALSE)
    endif()
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
            if(NOT CMAKE_MATCH_1 MATCHES "^(${allowed})$")
                list(APPEND broken "${source}: ${line}")
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
            # The C++ standard library's headers are lower-case words: <vector>, <cerrno>.
            if(standardOnly AND NOT CMAKE_MATCH_1 MATCHES "^[a-z_]+$")
                list(APPEND broken "${source}: ${line}")
            endif()
        endif()
    endforeach()
endforeach()

if(broken)
    list(JOIN broken "\n  " text)
    message(FATAL_ERROR "These includes break the layers (names/ and core/ use no system "
                        "header; no layer includes one above it):\n  ${text}")
endif()
