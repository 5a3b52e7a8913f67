# With Ninja, AUTOMOC runs again only when a file it has already read changes, so a header added
# to a library (a new glob result) would never be read and its Q_OBJECT class would not link. When
# a library's list of files changes, its AUTOMOC stamp is removed, so the next build runs it again.
function(_quorilo_moc_on_new_files name sources)
    set(_list ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
    string(REPLACE ";" "\n" _content "${sources}")
    if(EXISTS ${_list})
        file(READ ${_list} _previous)
        if(NOT _previous STREQUAL _content)
            file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
        endif()
    endif()
    file(WRITE ${_list} "${_content}")
endfunction()

# quorilo_library(<name> [WIDGETS] [FOLDERS <subfolders...>] DEPENDS <libs...>)
#
# One static library per source folder, made of every .cpp/.h in that folder and in the FOLDERS
# named (a folder's own concern kept apart, built into the same library). Headless libraries
# (the default) see Qt Core and Gui only, so a widget header in them does not compile; WIDGETS
# libraries hold windows and link the widget modules. Nothing here links Qt Multimedia: that lives
# in the media module (Sorgenti/Platform/media), which the program loads on first use.
function(quorilo_library name)
    cmake_parse_arguments(ARG "WIDGETS" "" "DEPENDS;FOLDERS" ${ARGN})
    set(_patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(_folder IN LISTS ARG_FOLDERS)
        list(APPEND _patterns ${CMAKE_CURRENT_SOURCE_DIR}/${_folder}/*.cpp
             ${CMAKE_CURRENT_SOURCE_DIR}/${_folder}/*.h)
    endforeach()
    file(GLOB _sources CONFIGURE_DEPENDS ${_patterns})
    set(_qt Qt6::Core Qt6::Gui)
    if(ARG_WIDGETS)
        list(APPEND _qt Qt6::Widgets Qt6::PrintSupport)
    endif()
    list(FILTER _sources EXCLUDE REGEX ".*/main\\.cpp$")
    if(_sources)
        add_library(${name} STATIC ${_sources})
        _quorilo_moc_on_new_files(${name} "${_sources}")
        target_include_directories(${name} PUBLIC ${QUORILO_INCLUDE_ROOTS})
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${_qt})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${QUORILO_INCLUDE_ROOTS})
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} ${_qt})
    endif()
endfunction()

# quorilo_tests(DEPENDS <libs...>)
#
# Every tst_<name>.cpp of the calling folder becomes one Qt Test executable and one CTest test,
# named after its folder under tests/, with the offscreen platform and a pinned C locale. Its home
# and XDG folders are its own, made by the test helpers it links (support/TestEnvironment.h)
# however it is started, so tests never touch the user's files or each other.
function(quorilo_tests)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" _prefix ${_folder})
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(_file IN LISTS _tests)
        get_filename_component(_base ${_file} NAME_WE)
        set(_target ${_prefix}_${_base})
        add_executable(${_target} ${_file})
        target_link_libraries(${_target} PRIVATE ${ARG_DEPENDS} qotestsupport Qt6::Test)
        add_test(NAME ${_folder}/${_base} COMMAND ${_target})
        set_tests_properties(${_folder}/${_base} PROPERTIES
            TIMEOUT 300
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QUORILO_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=0:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endforeach()
endfunction()

# quorilo_theme_pictures(<target> <names...>)
#
# Compiles the named pictures of the tool theme (the Tango icon theme package, its fixed PNG
# sizes) into <target> as the resources :/theme/<size>/<name>.png, which ThemePicture reads: the
# program needs no icon theme at run time. A name the theme lacks stops the configuration.
function(quorilo_theme_pictures target)
    find_path(QUORILO_TOOL_THEME_DIR index.theme PATHS /usr/share/icons/Tango NO_DEFAULT_PATH
              DOC "The folder of the Tango icon theme the tool pictures are taken from")
    if(NOT QUORILO_TOOL_THEME_DIR)
        message(FATAL_ERROR "The Tango icon theme (package tango-icon-theme) was not found.")
    endif()
    set(_files)
    foreach(_name IN LISTS ARGN)
        set(_any FALSE)
        foreach(_size 16 22 24 32)
            file(GLOB _found ${QUORILO_TOOL_THEME_DIR}/${_size}x${_size}/*/${_name}.png)
            if(_found)
                list(GET _found 0 _file)
                set_source_files_properties(${_file} PROPERTIES
                                            QT_RESOURCE_ALIAS ${_size}/${_name}.png)
                list(APPEND _files ${_file})
                set(_any TRUE)
            endif()
        endforeach()
        if(NOT _any)
            message(FATAL_ERROR "The tool theme has no picture ${_name}.")
        endif()
    endforeach()
    qt_add_resources(${target} tool_pictures PREFIX /theme FILES ${_files})
endfunction()
