# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers (the -posix thread model,
# which std::thread needs). Programs run under Wine: ctest starts them through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PLITVANE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PLITVANE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PLITVANE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PLITVANE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PLITVANE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(PLITVANE_WINE wine)
if(PLITVANE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PLITVANE_WINE})
endif()

# Qt for the window, from scripts/build-qt-mingw.sh: PLITVANE_QT_MINGW names its folder. Its
# tools (moc, rcc, uic) are the host's, of the same version.
if(PLITVANE_QT_MINGW)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${PLITVANE_QT_MINGW})
    list(PREPEND CMAKE_PREFIX_PATH ${PLITVANE_QT_MINGW}/lib/cmake)
    set(QT_HOST_PATH /usr)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PLITVANE_QT_MINGW)
