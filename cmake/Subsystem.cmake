# One library target per subsystem folder. A target may link only `platform` and targets of
# lower-numbered subsystems; the check runs at configure time so a wrong dependency never builds.
#
#   ky_subsystem(<target> LEVEL <n> SOURCES <files...> [LINKS <our targets...>] [QT <Qt components...>]
#                [LIBS <outside libraries...>])
#
# `platform` is level 0 and the lowest layer; every subsystem of the Overview has its number.
function(ky_subsystem target)
    cmake_parse_arguments(ARG "" "LEVEL" "SOURCES;LINKS;QT;LIBS" ${ARGN})
    if(NOT DEFINED ARG_LEVEL)
        message(FATAL_ERROR "ky_subsystem(${target}): LEVEL is required")
    endif()
    foreach(dep IN LISTS ARG_LINKS)
        get_property(dep_level GLOBAL PROPERTY KY_LEVEL_${dep})
        if(dep_level STREQUAL "")
            message(FATAL_ERROR "${target} links ${dep}, which is not declared before it")
        endif()
        if(NOT dep_level LESS ARG_LEVEL AND NOT dep STREQUAL "platform")
            message(FATAL_ERROR "${target} (level ${ARG_LEVEL}) may not link ${dep} (level ${dep_level}): "
                                "a subsystem links only platform and lower subsystems")
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY KY_LEVEL_${target} ${ARG_LEVEL})

    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    set(qt_targets)
    foreach(c IN LISTS ARG_QT)
        list(APPEND qt_targets Qt6::${c})
    endforeach()
    target_link_libraries(${target} PUBLIC ${ARG_LINKS} ${qt_targets} ${ARG_LIBS})
    ky_our_code(${target})
endfunction()

# Compile options of our own code (warnings; errors in the ci preset) and the shared precompiled
# Qt headers.
function(ky_our_code target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KY_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(KY_PCH)
        target_precompile_headers(${target} PRIVATE
            <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QDateTime> <QObject>
            <memory> <vector> <string> <functional> <optional> <variant>)
    endif()
endfunction()

# A GoogleTest executable registered with CTest. Tests that need the database link ky_testing,
# which starts a private server for the executable.
function(ky_test target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/testing)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/testing/QtPrinters.h)
    ky_our_code(${target})
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/testing/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        TIMEOUT 900)
endfunction()

# A test executable <prefix>_<area>_tests over tests/<area>_*.cpp of the current folder, when
# there are any.
function(ky_test_area prefix area)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${area}_*.cpp)
    if(sources)
        ky_test(${prefix}_${area}_tests SOURCES ${sources} LINKS ${ARG_LINKS})
    endif()
endfunction()
