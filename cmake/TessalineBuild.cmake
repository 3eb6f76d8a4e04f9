# Build helpers shared by every target: compiler cache, precompiled Qt headers, tests.

find_program(TM_CCACHE ccache)
if(TM_CCACHE)
    # Precompiled headers need these sloppiness flags to hit the cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        ${TM_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${TM_CCACHE})
endif()

set(TM_PCH_HEADERS
    <QtCore/QtCore>
    <QtGui/QtGui>
    <QtWidgets/QtWidgets>
    <QtSql/QtSql>
    <QtXml/QtXml>)

# Keep the same compile flags on every target so one precompiled header serves all.
add_library(tm_pch STATIC "${CMAKE_CURRENT_LIST_DIR}/pch_dummy.cpp")
target_link_libraries(tm_pch PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Sql Qt5::Xml Qt5::Network)
target_precompile_headers(tm_pch PRIVATE ${TM_PCH_HEADERS})
set_target_properties(tm_pch PROPERTIES AUTOMOC OFF)

function(tm_use_pch target)
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "SHARED_LIBRARY")
        # The export define would differ from the precompiled header's flags.
        set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    endif()
    target_link_libraries(${target} PRIVATE Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Sql Qt5::Xml Qt5::Network)
    target_precompile_headers(${target} REUSE_FROM tm_pch)
endfunction()

# tm_add_test(NAME name SOURCES ... LIBS ...): one QtTest executable, run by CTest offscreen.
function(tm_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBS})
    target_include_directories(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests/common")
    tm_use_pch(${T_NAME})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TM_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# __FILE__ relative to the source root, as the log lines show it.
add_compile_options("-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
