# Build helpers shared by every target: compiler cache, Qt libraries, tests.

find_program(TM_CCACHE ccache)
if(TM_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${TM_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${TM_CCACHE})
endif()

# Unity builds: each target's sources are compiled in batches, so the Qt headers are parsed once a
# batch instead of once a file. A source's file-local names (anonymous namespace, static) must then
# be distinct from those of the other sources of its target. Turn it off for quick edit-build cycles
# on one file: cmake -DTM_UNITY_BUILD=OFF.
option(TM_UNITY_BUILD "Compile each target's sources in batches" ON)
if(TM_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 32)
endif()

# lld links the libraries and the many test programs several times faster than the default linker.
find_program(TM_LLD ld.lld)
if(TM_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# Inline functions (those defined in headers and class bodies) are not exported from our libraries:
# each library calls its own copies directly instead of through symbols the dynamic loader looks
# up when the program starts or at their first call (2,000 fewer lookups before the project
# manager shows).
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Debug information: "full" (-g) or "lines" (-g1: functions and line tables, enough for a
# backtrace; what CI uses, as it compiles a third faster).
set(TM_DEBUG_INFO "full" CACHE STRING "Debug information: full or lines")
set_property(CACHE TM_DEBUG_INFO PROPERTY STRINGS full lines)
if(TM_DEBUG_INFO STREQUAL "lines")
    foreach(_lang C CXX)
        foreach(_config DEBUG RELWITHDEBINFO)
            string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${_lang}_FLAGS_${_config} "${CMAKE_${_lang}_FLAGS_${_config}}")
        endforeach()
    endforeach()
elseif(NOT TM_DEBUG_INFO STREQUAL "full")
    message(FATAL_ERROR "TM_DEBUG_INFO must be full or lines, not ${TM_DEBUG_INFO}")
endif()

# Sanitizers (CI's second pass): TM_SANITIZE=address,undefined builds every target with them, at
# -O1 (about as quick as unoptimised code, the Debug build's assertions kept). A memory or
# undefined-behaviour fault aborts the process that made it. Leaks are told at its end without
# changing its exit code: the reports go to sanitizer-reports/ in the build folder (those of the
# programs a test starts included), which `make test` reads, failing the run on any direct leak
# (tests/sanitizer/lsan.supp: the outside libraries' own) or any other report.
set(TM_SANITIZE "" CACHE STRING "Sanitizers to build with (e.g. address,undefined); empty: none")
set(TM_SANITIZER_ENVIRONMENT "")
# The same for the programs the build runs (their reports on standard error fail the build).
set(TM_SANITIZER_TOOL_ENVIRONMENT "")
if(TM_SANITIZE)
    add_compile_options(-fsanitize=${TM_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -O1)
    add_link_options(-fsanitize=${TM_SANITIZE})
    set(_reports "${CMAKE_BINARY_DIR}/sanitizer-reports")
    file(MAKE_DIRECTORY "${_reports}")
    set(_supp "${PROJECT_SOURCE_DIR}/tests/sanitizer")
    set(TM_SANITIZER_ENVIRONMENT
        # A quarantine of 64 MB (256 by default) still holds the memory freed in a test's last
        # steps, and takes a quarter off the suite's time: the freed memory is no longer
        # mapped afresh at each allocation.
        "ASAN_OPTIONS=detect_stack_use_after_return=0:quarantine_size_mb=64:check_initialization_order=1:abort_on_error=1:exitcode=0:log_path=${_reports}/asan:log_exe_name=1"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${_supp}/ubsan.supp:log_path=${_reports}/ubsan:log_exe_name=1"
        "LSAN_OPTIONS=suppressions=${_supp}/lsan.supp:print_suppressions=0"
        # A test function's own bound (QtTest's is 5 minutes): the instrumented code runs slower.
        "QTEST_FUNCTION_TIMEOUT=900000")
    set(TM_SANITIZER_TOOL_ENVIRONMENT
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${_supp}/ubsan.supp"
        "LSAN_OPTIONS=suppressions=${_supp}/lsan.supp:print_suppressions=0")
endif()
# What every test runs with.
set(TM_TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen TM_SOURCE_DIR=${PROJECT_SOURCE_DIR} ${TM_SANITIZER_ENVIRONMENT})

# No precompiled header: one holding the Qt umbrella headers is hundreds of megabytes that
# every file maps in, which costs more than parsing the few headers each file includes.
function(tm_use_qt target)
    target_link_libraries(${target} PRIVATE Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Sql Qt5::Xml Qt5::Network)
endfunction()

include(TessalineMoc)

# Rough run times, in seconds, of the longest tests (on two cores). CTest runs the
# costliest first when tests run in parallel, from what it measured in the build folder or else
# from these: a fresh build (as in CI) would start them in the order they are declared and end
# waiting on the last of them.
set(TM_TEST_COSTS tst_sync_thread=180 tst_market_app=170 tst_edition_products=165 tst_nexadb_sync=125
    tst_nexadb_install=105 tst_import_prestashop=80 tst_nexadb=60 tst_sync_two_desktops=60 tst_nexadb_sync_faults=55
    tst_structure_scenarios=25 tst_orders_customers=25 tst_sync_steps=25 tst_nexadb_core=25 tst_email_tester=23)

# The tests whose time goes to the shop's servers (its PHP and MariaDB, the same in every build
# type). With TM_SERVER_TESTS off (CI's Debug pass), they and the PHP tests are neither built nor
# run: their executables stay out of the default build, where a target can still name them.
option(TM_SERVER_TESTS "Build and run the tests that run the shop's server" ON)
set(TM_SERVER_BOUND_TESTS tst_nexadb_sync tst_nexadb_sync_faults tst_nexadb_install tst_sync_thread tst_sync_two_desktops
    tst_import_prestashop)
# For the helper programs those tests start: add_executable(name ${TM_SERVER_TEST_PROGRAM} ...).
if(TM_SERVER_TESTS)
    set(TM_SERVER_TEST_PROGRAM "")
else()
    set(TM_SERVER_TEST_PROGRAM EXCLUDE_FROM_ALL)
endif()

# tm_add_test(NAME name SOURCES ... LIBS ...): one QtTest executable, run by CTest offscreen.
function(tm_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT TM_SERVER_TESTS AND T_NAME IN_LIST TM_SERVER_BOUND_TESTS)
        add_executable(${T_NAME} EXCLUDE_FROM_ALL ${T_SOURCES})
        target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBS})
        target_include_directories(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests/common")
        tm_use_qt(${T_NAME})
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBS})
    target_include_directories(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests/common")
    tm_use_qt(${T_NAME})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${TM_TEST_ENVIRONMENT}")
    foreach(entry IN LISTS TM_TEST_COSTS)
        if(entry MATCHES "^${T_NAME}=([0-9]+)$")
            set_tests_properties(${T_NAME} PROPERTIES COST ${CMAKE_MATCH_1})
        endif()
    endforeach()
endfunction()

# tm_missing_test(name what): a test that fails, naming what the build could not find, in place of
# the tests that need it.
function(tm_missing_test name what)
    add_test(NAME ${name} COMMAND sh -c "echo 'missing: ${what}'; exit 1")
endfunction()

# __FILE__ relative to the source root, as the log lines show it.
add_compile_options("-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")

# tm_add_program(TARGET name SOURCES ... LIBS ...): an executable holding the objects of the given
# libraries of this project and of every library of ours they link, instead of linking those shared
# libraries. The tests keep linking the libraries; the program then starts without loading them,
# and the dynamic loader binds only the outside libraries' symbols it uses, once each, rather than
# every symbol the libraries export and call one another by. The objects are those the libraries
# are built from: nothing is compiled twice.
function(tm_add_program)
    cmake_parse_arguments(P "" "TARGET" "SOURCES;LIBS" ${ARGN})
    # Depth first, a library after those it links, so that static data are made in the same order
    # as when the libraries are loaded.
    function(_tm_program_walk library)
        get_property(_seen GLOBAL PROPERTY _TM_PROGRAM_SEEN)
        if(library IN_LIST _seen)
            return()
        endif()
        set_property(GLOBAL APPEND PROPERTY _TM_PROGRAM_SEEN ${library})
        get_target_property(_links ${library} LINK_LIBRARIES)
        foreach(_link IN LISTS _links)
            if(TARGET ${_link})
                get_target_property(_type ${_link} TYPE)
                get_target_property(_imported ${_link} IMPORTED)
                if(_type STREQUAL "SHARED_LIBRARY" AND NOT _imported)
                    _tm_program_walk(${_link})
                    continue()
                endif()
            endif()
            if(_link)
                set_property(GLOBAL APPEND PROPERTY _TM_PROGRAM_OUTSIDE ${_link})
            endif()
        endforeach()
        set_property(GLOBAL APPEND PROPERTY _TM_PROGRAM_OURS ${library})
    endfunction()
    set_property(GLOBAL PROPERTY _TM_PROGRAM_SEEN)
    set_property(GLOBAL PROPERTY _TM_PROGRAM_OURS)
    set_property(GLOBAL PROPERTY _TM_PROGRAM_OUTSIDE)
    foreach(_library IN LISTS P_LIBS)
        _tm_program_walk(${_library})
    endforeach()
    get_property(_ours GLOBAL PROPERTY _TM_PROGRAM_OURS)
    get_property(_outside GLOBAL PROPERTY _TM_PROGRAM_OUTSIDE)
    list(REMOVE_DUPLICATES _outside)

    # The program's own sources compile against the libraries' headers and definitions.
    add_library(${P_TARGET}_sources OBJECT ${P_SOURCES})
    target_link_libraries(${P_TARGET}_sources PRIVATE ${P_LIBS})
    tm_use_qt(${P_TARGET}_sources)
    set(_objects)
    foreach(_library IN LISTS _ours)
        list(APPEND _objects $<TARGET_OBJECTS:${_library}>)
    endforeach()
    add_executable(${P_TARGET} ${_objects} $<TARGET_OBJECTS:${P_TARGET}_sources>)
    add_dependencies(${P_TARGET} ${_ours})
    target_link_libraries(${P_TARGET} PRIVATE ${_outside})
    tm_use_qt(${P_TARGET})
    # TM_HELD_LIBRARIES: the libraries the program holds, for its tests.
    set_target_properties(${P_TARGET} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF TM_HELD_LIBRARIES "${_ours}")
endfunction()
