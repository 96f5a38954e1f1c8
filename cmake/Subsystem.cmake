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

    ky_unity_sources(sources ${target} ${ARG_SOURCES})
    if(KY_SHARED_LIBS)
        add_library(${target} SHARED ${sources})
    else()
        add_library(${target} STATIC ${sources})
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    set(qt_targets)
    foreach(c IN LISTS ARG_QT)
        list(APPEND qt_targets Qt6::${c})
    endforeach()
    target_link_libraries(${target} PUBLIC ${ARG_LINKS} ${qt_targets} ${ARG_LIBS})
    ky_our_code(${target})
endfunction()

# The sources to give a target: with KY_UNITY, its .cpp files in batches of KY_UNITY_BATCH, each
# batch one generated source that includes them. CMake's own unity files include by absolute
# paths, which would make every batch of a build in another folder miss the compiler cache; these
# include by paths relative to themselves. The .cpp files stay listed (for moc and the IDE) as
# header-only; one with SKIP_UNITY_BUILD_INCLUSION compiles alone.
function(ky_unity_sources out target)
    if(NOT KY_UNITY)
        set(${out} ${ARGN} PARENT_SCOPE)
        return()
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity)
    set(result ${ARGN})
    set(included)
    set(batch "")
    set(count 0)
    set(index 0)
    foreach(src IN LISTS ARGN)
        get_filename_component(abs ${src} ABSOLUTE)
        get_source_file_property(skip ${abs} SKIP_UNITY_BUILD_INCLUSION)
        if(NOT abs MATCHES "\\.cpp$" OR skip)
            continue()
        endif()
        file(RELATIVE_PATH rel ${dir} ${abs})
        string(APPEND batch "#include \"${rel}\"\n")
        list(APPEND included ${abs})
        math(EXPR count "${count} + 1")
        if(count EQUAL KY_UNITY_BATCH)
            file(CONFIGURE OUTPUT ${dir}/unity_${index}.cpp CONTENT "${batch}" @ONLY)
            list(APPEND result ${dir}/unity_${index}.cpp)
            math(EXPR index "${index} + 1")
            set(batch "")
            set(count 0)
        endif()
    endforeach()
    if(count GREATER 0)
        file(CONFIGURE OUTPUT ${dir}/unity_${index}.cpp CONTENT "${batch}" @ONLY)
        list(APPEND result ${dir}/unity_${index}.cpp)
    endif()
    if(included)
        set_source_files_properties(${included} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Moc runs only on targets whose sources declare a meta-object; an empty moc unit still costs a
# compilation with the precompiled header.
function(ky_automoc_if_needed target)
    get_target_property(sources ${target} SOURCES)
    foreach(src IN LISTS sources)
        get_filename_component(abs ${src} ABSOLUTE)
        file(STRINGS ${abs} found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(found)
            return()
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# The two precompiled headers every target of ours reuses (one for the code, one for the tests,
# which add GoogleTest), built once instead of once per target. Targets that reuse one must
# compile with the same flags, which ky_our_code gives them all.
function(ky_precompiled_headers)
    if(NOT KY_PCH)
        return()
    endif()
    set(empty ${CMAKE_BINARY_DIR}/ky_pch.cpp)
    if(NOT EXISTS ${empty})
        file(WRITE ${empty} "")
    endif()
    add_library(ky_pch OBJECT ${empty})
    set_target_properties(ky_pch PROPERTIES AUTOMOC OFF)
    target_link_libraries(ky_pch PRIVATE Qt6::Core)
    ky_our_code_flags(ky_pch)
    target_precompile_headers(ky_pch PRIVATE
        <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QDateTime> <QObject>
        <memory> <vector> <string> <functional> <optional> <variant>)

    add_library(ky_pch_test OBJECT ${empty})
    set_target_properties(ky_pch_test PROPERTIES AUTOMOC OFF)
    # Only names in angle brackets, so that the generated header holds no path of this folder.
    target_link_libraries(ky_pch_test PRIVATE Qt6::Core GTest::gtest GTest::gmock)
    ky_our_code_flags(ky_pch_test TEST)
    target_precompile_headers(ky_pch_test PRIVATE
        <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QDateTime> <QObject>
        <memory> <vector> <string> <functional> <optional> <variant>
        <gtest/gtest.h> <gmock/gmock.h> <QtPrinters.h>)
    target_include_directories(ky_pch_test PRIVATE ${PROJECT_SOURCE_DIR}/testing)
endfunction()

# Warnings (errors in the ci preset) and Qt's string safety: no implicit conversion between
# 8-bit text and QString or QUrl in our code. Tests (TEST) may still compare with a string
# literal, which converts as UTF-8; a pointer or byte array never converts implicitly there either.
function(ky_our_code_flags target)
    cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KY_UNITY)
        # A unity batch includes its sources as headers, where a class deriving from a type of the
        # file's own anonymous namespace (every test fixture) is a warning.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(KY_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(ARG_TEST)
        target_compile_definitions(${target} PRIVATE QT_RESTRICTED_CAST_FROM_ASCII)
    else()
        target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING)
endfunction()

# Compile options of our own code and the shared precompiled headers (the tests' with TEST).
function(ky_our_code target)
    cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
    ky_automoc_if_needed(${target})
    if(ARG_TEST)
        ky_our_code_flags(${target} TEST)
    else()
        ky_our_code_flags(${target})
    endif()
    if(KY_PCH)
        if(ARG_TEST)
            target_precompile_headers(${target} REUSE_FROM ky_pch_test)
        else()
            target_precompile_headers(${target} REUSE_FROM ky_pch)
        endif()
    endif()
endfunction()

# The test programs of a folder: the files of all its areas (tests/<area>_*.cpp) are compiled
# together, in large unity batches, into one executable per kind of main (offscreen widgets,
# console, GoogleTest's own), which costs far less than one executable per area. Each area keeps
# its program file, <prefix>_<area>_tests, a hard link to that executable under which the test
# main runs only the area's tests, and its CTest entry: each area still runs in a process (with a
# database server) of its own. Tests that need the database link ky_testing or ky_testing_gui.
function(ky_test_area prefix area)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${area}_*.cpp)
    if(NOT sources)
        return()
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" folder "${folder}")
    if("ky_testing_gui" IN_LIST ARG_LINKS)
        set(group tests_${folder})
    elseif("ky_testing" IN_LIST ARG_LINKS)
        set(group tests_${folder}_console)
    else()
        set(group tests_${folder}_gtest)
    endif()
    if(NOT TARGET ${group})
        add_executable(${group})
        # A deferred call reads its arguments when it runs, in the folder's scope: the name is
        # written into it now.
        cmake_language(EVAL CODE "cmake_language(DEFER CALL ky_test_group_finish [[${group}]])")
    endif()
    set_property(TARGET ${group} APPEND PROPERTY KY_TEST_SOURCES ${sources})
    set_property(TARGET ${group} APPEND PROPERTY KY_TEST_LINKS ${ARG_LINKS})

    set(program ${prefix}_${area}_tests)
    add_custom_command(TARGET ${group} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E rm -f $<TARGET_FILE_DIR:${group}>/${program}
        COMMAND ${CMAKE_COMMAND} -E create_hardlink $<TARGET_FILE:${group}> $<TARGET_FILE_DIR:${group}>/${program})
    add_test(NAME ${program} COMMAND $<TARGET_FILE_DIR:${group}>/${program})
    set_tests_properties(${program} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        TIMEOUT 900)
endfunction()

# The test program of a folder's group, once every area has named its files (deferred to the end of
# the folder's CMakeLists.txt).
function(ky_test_group_finish group)
    get_property(sources TARGET ${group} PROPERTY KY_TEST_SOURCES)
    get_property(links TARGET ${group} PROPERTY KY_TEST_LINKS)
    list(REMOVE_DUPLICATES links)
    set(KY_UNITY_BATCH ${KY_TEST_UNITY_BATCH})
    ky_unity_sources(unity ${group} ${sources})
    target_sources(${group} PRIVATE ${unity})
    target_link_libraries(${group} PRIVATE ${links} GTest::gtest GTest::gmock)
    target_include_directories(${group} PRIVATE ${PROJECT_SOURCE_DIR}/testing)
    ky_our_code(${group} TEST)
endfunction()
