# moc through a wrapper that spares it Qt's headers.
#
# CMake gives moc every include folder of a target, the compiler's implicit ones too, and moc
# reads each header it can find: through Qt's headers, several hundred files a run, most of the
# build's moc time. Of all they hold, moc uses the macros (a member under `#ifdef Q_OS_LINUX`,
# `#if QT_CONFIG(...)` or `#if QT_VERSION >= ...` exists only where they say so) and which of Qt's
# classes have a meta-object (a signal's QAbstractButton* argument is then registered as a
# meta-type). moc runs through a wrapper that leaves out the C++ standard library's folders (those
# the C compiler does not have) and Qt's own, and reads instead one header made at configure
# time: the macros Qt's headers define, as the compiler's preprocessor sees them with moc's
# predefined macros, then a declaration of each of Qt's meta-object classes, listed by moc from
# Qt's headers. The header's folder is named by its content and holds the wrapper, so that a new
# header is a new moc for CMake, which then runs moc again on every file. tm_moc_wrapper_check
# compares the wrapper's output with moc's own on a header whose members stand under such guards.
#
# Where the wrapper can't be made (a compiler other than GCC or Clang, no command for the
# compiler's predefined macros, Qt's headers outside a qt5 folder, a multi-configuration
# generator), moc runs as it is, and configure says why. -DTM_PLAIN_MOC=ON asks for that.
option(TM_PLAIN_MOC "Run Qt's moc as it is, on Qt's headers, without the wrapper" OFF)

# Called once Qt is found.
function(tm_moc_wrapper)
    set_property(GLOBAL PROPERTY TM_MOC_WRAPPER "")
    if(TM_PLAIN_MOC)
        message(STATUS "moc runs as it is (TM_PLAIN_MOC)")
        return()
    endif()
    set(folder "${CMAKE_BINARY_DIR}/CMakeFiles/moc-wrapper")
    file(MAKE_DIRECTORY "${folder}")
    _tm_moc_header("${folder}" header qt_dirs real_moc why)
    if(why)
        message(STATUS "moc runs as it is: ${why}")
        return()
    endif()
    set(dropped ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    if(CMAKE_C_IMPLICIT_INCLUDE_DIRECTORIES)
        list(REMOVE_ITEM dropped ${CMAKE_C_IMPLICIT_INCLUDE_DIRECTORIES})
    endif()
    list(APPEND dropped ${qt_dirs})
    set(patterns "")
    foreach(dir IN LISTS dropped)
        # As given and as AUTOMOC passes it (normalised, without a final slash).
        cmake_path(SET normal NORMALIZE "${dir}")
        string(REGEX REPLACE "(.)/$" "\\1" normal "${normal}")
        list(APPEND patterns "\"-I${dir}\"" "\"-I${normal}\"")
    endforeach()
    list(REMOVE_DUPLICATES patterns)
    list(JOIN patterns "|" TM_MOC_DROPPED)
    set(TM_REAL_MOC "${real_moc}")

    # Named by all that the wrapper gives moc.
    file(READ "${header}" text)
    string(SHA1 hash "${text}${TM_MOC_DROPPED}${real_moc}")
    string(SUBSTRING "${hash}" 0 16 hash)
    set(own "${folder}/view-${hash}")
    file(GLOB others LIST_DIRECTORIES true "${folder}/view-*")
    list(REMOVE_ITEM others "${own}")
    if(others)
        file(REMOVE_RECURSE ${others})
    endif()
    file(MAKE_DIRECTORY "${own}")
    configure_file("${header}" "${own}/qt.h" COPYONLY)
    set(TM_MOC_INCLUDE "--include \"${own}/qt.h\"")
    # Made executable by copying it (configure_file keeps the template's permissions).
    configure_file("${PROJECT_SOURCE_DIR}/cmake/moc-wrapper.sh.in" "${folder}/moc.sh" @ONLY)
    file(COPY "${folder}/moc.sh" DESTINATION "${own}"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set_target_properties(Qt5::moc PROPERTIES IMPORTED_LOCATION "${own}/moc.sh")
    set_property(GLOBAL PROPERTY TM_MOC_WRAPPER "${own}/moc.sh")
    set_property(GLOBAL PROPERTY TM_MOC_REAL "${real_moc}")
    set_property(GLOBAL PROPERTY TM_MOC_FOLDER "${folder}")
    message(STATUS "moc runs through a wrapper reading ${own}/qt.h instead of Qt's headers")
endfunction()

# tm_moc_wrapper_check(target header): a step of the build, before `target`, that fails, naming
# `header`, where moc's output through the wrapper differs from moc's own on Qt's headers. Nothing
# where moc runs as it is.
function(tm_moc_wrapper_check target header)
    get_property(wrapper GLOBAL PROPERTY TM_MOC_WRAPPER)
    if(NOT wrapper)
        return()
    endif()
    get_property(real GLOBAL PROPERTY TM_MOC_REAL)
    get_property(folder GLOBAL PROPERTY TM_MOC_FOLDER)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_moc_check.stamp")
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" "-DREAL_MOC=${real}" "-DWRAPPER=${wrapper}" "-DHEADER=${header}"
                "-DARGUMENTS=${folder}/moc_arguments.txt" "-DSTAMP=${stamp}"
                -P "${PROJECT_SOURCE_DIR}/cmake/moc-wrapper-check.cmake"
        DEPENDS "${header}" "${wrapper}" "${folder}/moc_arguments.txt" "${PROJECT_SOURCE_DIR}/cmake/moc-wrapper-check.cmake"
        COMMENT "Comparing moc's output through its wrapper with moc's own on ${header}"
        VERBATIM)
    add_custom_target(${target}_moc_check DEPENDS "${stamp}")
    add_dependencies(${target} ${target}_moc_check)
endfunction()

# Writes folder/qt_macros_and_classes.h (see above) and sets out_header to it, out_dirs to Qt's
# include folders and out_moc to Qt's moc; sets out_why instead where it can't be made.
function(_tm_moc_header folder out_header out_dirs out_moc out_why)
    set(${out_why} "" PARENT_SCOPE)
    if(NOT CMAKE_HOST_UNIX OR NOT TARGET Qt5::moc)
        set(${out_why} "no Unix shell for the wrapper, or no Qt5::moc" PARENT_SCOPE)
        return()
    endif()
    get_target_property(real_moc Qt5::moc IMPORTED_LOCATION)
    if(NOT real_moc)
        set(${out_why} "Qt5::moc has no location" PARENT_SCOPE)
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
        set(${out_why} "the wrapper reads Qt's macros with GCC's or Clang's preprocessor, not ${CMAKE_CXX_COMPILER_ID}'s"
            PARENT_SCOPE)
        return()
    endif()
    # The command that AUTOMOC runs for moc's predefined macros, with -dM (the macros only).
    set(predefines ${CMAKE_CXX_COMPILER_PREDEFINES_COMMAND})
    list(FIND predefines "-dM" at)
    if(NOT predefines OR at LESS 0)
        set(${out_why} "the compiler gives no command for its predefined macros" PARENT_SCOPE)
        return()
    endif()
    get_property(multi GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
    if(multi)
        set(${out_why} "Qt's macros depend on the configuration, which ${CMAKE_GENERATOR} chooses at build time"
            PARENT_SCOPE)
        return()
    endif()

    set(modules Core Gui Widgets Sql Xml Network Test)
    set(umbrella "")
    set(dirs "")
    set(defines "")
    foreach(module IN LISTS modules)
        if(NOT TARGET Qt5::${module})
            set(${out_why} "no Qt5::${module}" PARENT_SCOPE)
            return()
        endif()
        get_target_property(module_dirs Qt5::${module} INTERFACE_INCLUDE_DIRECTORIES)
        get_target_property(module_defines Qt5::${module} INTERFACE_COMPILE_DEFINITIONS)
        list(APPEND dirs ${module_dirs})
        if(module_defines)
            list(APPEND defines ${module_defines})
        endif()
        string(APPEND umbrella "#include <Qt${module}>\n")
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    list(REMOVE_DUPLICATES defines)
    # Qt's definitions as AUTOMOC gives them to moc in this build's configuration.
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    set(define_args "")
    foreach(define IN LISTS defines)
        if(define MATCHES "^\\$<\\$<NOT:\\$<CONFIG:([A-Za-z]+)>>:([A-Za-z0-9_]+)>$")
            string(TOUPPER "${CMAKE_MATCH_1}" not_config)
            if(NOT config STREQUAL not_config)
                list(APPEND define_args "-D${CMAKE_MATCH_2}")
            endif()
        elseif(define MATCHES "\\$<")
            set(${out_why} "a definition of Qt's is a generator expression: ${define}" PARENT_SCOPE)
            return()
        else()
            list(APPEND define_args "-D${define}")
        endif()
    endforeach()
    # Only Qt's own folders: the system's stay on moc's command line.
    set(qt_dirs "")
    set(qt_dir_patterns "")
    foreach(dir IN LISTS dirs)
        if(dir MATCHES "/qt5(/|$)")
            list(APPEND qt_dirs ${dir})
            foreach(form IN ITEMS RAW NORMAL)
                set(path "${dir}")
                if(form STREQUAL "NORMAL")
                    cmake_path(SET path NORMALIZE "${dir}")
                endif()
                string(REGEX REPLACE "/+$" "" path "${path}")
                string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" path "${path}")
                list(APPEND qt_dir_patterns "${path}")
            endforeach()
        endif()
    endforeach()
    if(NOT qt_dirs)
        set(${out_why} "Qt's headers are not in a qt5 folder" PARENT_SCOPE)
        return()
    endif()
    list(REMOVE_DUPLICATES qt_dir_patterns)
    list(JOIN qt_dir_patterns "|" qt_file)
    set(qt_file "^(${qt_file})/")
    set(include_args "")
    foreach(dir IN LISTS dirs)
        list(APPEND include_args "-I${dir}")
    endforeach()
    file(WRITE "${folder}/qt_umbrella.cpp" "${umbrella}")

    # Qt's macros: each #define the preprocessor meets in a file of Qt's folders, the last one of
    # each name, unless undefined later. Q_MOC_RUN, which moc defines, chooses what moc sees
    # (Q_OBJECT, signals and slots are then left to moc). Position-independent code, as every
    # target is built, passes Qt's check of it. Left out: those of Qt's OpenGL headers
    # (qopengl*.h), the GL API's constants and function lists, four fifths of the macros and of
    # moc's time reading them; no header of this program uses OpenGL.
    list(POP_BACK predefines)
    list(REMOVE_ITEM predefines "-dM")
    execute_process(COMMAND ${predefines} -dD ${CMAKE_CXX_COMPILE_OPTIONS_PIC} -DQ_MOC_RUN ${define_args}
                            ${include_args} "${folder}/qt_umbrella.cpp"
                    OUTPUT_FILE "${folder}/qt_umbrella.i" RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        string(STRIP "${error}" error)
        set(${out_why} "the preprocessor could not read Qt's headers: ${error}" PARENT_SCOPE)
        return()
    endif()
    file(STRINGS "${folder}/qt_umbrella.i" lines REGEX "^(#define |#undef |# [0-9]+ \")")
    file(REMOVE "${folder}/qt_umbrella.i")
    set(in_qt FALSE)
    set(names "")
    foreach(line IN LISTS lines)
        if(line MATCHES ";#")
            # Brackets in a macro joined lines of the list.
            set(${out_why} "a macro of Qt's headers can't be read whole: ${line}" PARENT_SCOPE)
            return()
        elseif(line MATCHES "^# [0-9]+ \"([^\"]*)\"")
            set(file "${CMAKE_MATCH_1}")
            if(file MATCHES "${qt_file}" AND NOT file MATCHES "/qopengl[^/]*\\.h$")
                set(in_qt TRUE)
            else()
                set(in_qt FALSE)
            endif()
        elseif(line MATCHES "^#define ([A-Za-z_][A-Za-z0-9_]*)")
            if(in_qt)
                set(_macro_${CMAKE_MATCH_1} "${line}")
                list(APPEND names ${CMAKE_MATCH_1})
            else()
                unset(_macro_${CMAKE_MATCH_1})
            endif()
        elseif(line MATCHES "^#undef ([A-Za-z_][A-Za-z0-9_]*)")
            unset(_macro_${CMAKE_MATCH_1})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES names)
    set(macros "")
    foreach(name IN LISTS names)
        if(DEFINED _macro_${name})
            string(APPEND macros "${_macro_${name}}\n")
        endif()
    endforeach()
    if(NOT macros MATCHES "\n#define QT_VERSION ")
        set(${out_why} "the preprocessor gave no QT_VERSION from Qt's headers" PARENT_SCOPE)
        return()
    endif()

    # Qt's meta-object classes, from moc's reading of Qt's headers with the compiler's predefined
    # macros, as AUTOMOC gives them.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER_PREDEFINES_COMMAND}
                    OUTPUT_FILE "${folder}/qt_predefs.h" RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(${out_why} "the compiler's command for its predefined macros failed" PARENT_SCOPE)
        return()
    endif()
    set(moc_args --include "${folder}/qt_predefs.h" ${include_args})
    foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
        list(APPEND moc_args "-I${dir}")
    endforeach()
    list(APPEND moc_args ${define_args})
    # The arguments of a plain moc run, for tm_moc_wrapper_check.
    list(JOIN moc_args "\n" arguments)
    file(WRITE "${folder}/moc_arguments.new" "${arguments}\n")
    configure_file("${folder}/moc_arguments.new" "${folder}/moc_arguments.txt" COPYONLY)
    execute_process(COMMAND "${real_moc}" -E ${moc_args} "${folder}/qt_umbrella.cpp"
                            -o "${folder}/qt_umbrella_preprocessed.h"
                    RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(${out_why} "moc could not read Qt's headers" PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND "${real_moc}" --output-json "${folder}/qt_umbrella_preprocessed.h"
                            -o "${folder}/qt_umbrella.moc"
                    RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT EXISTS "${folder}/qt_umbrella.moc.json")
        set(${out_why} "moc could not list Qt's meta-object classes" PARENT_SCOPE)
        return()
    endif()
    # The class's keys, written sorted: "object" (a Q_OBJECT class) comes before its
    # "qualifiedClassName". Read as lines: string(JSON) reads the whole file at each query.
    file(STRINGS "${folder}/qt_umbrella.moc.json" keys REGEX "^ *\"(object|qualifiedClassName)\": ")
    set(classes "")
    set(macro Q_GADGET)
    foreach(key IN LISTS keys)
        if(key MATCHES "^ *\"object\": true")
            set(macro Q_OBJECT)
            continue()
        elseif(NOT key MATCHES "^ *\"qualifiedClassName\": \"([^\"]+)\"")
            continue()
        endif()
        set(name "${CMAKE_MATCH_1}")
        # Qualified names are written inside their namespaces.
        string(REPLACE "::" ";" parts "${name}")
        list(POP_BACK parts class_name)
        set(opening "")
        set(closing "")
        foreach(part IN LISTS parts)
            string(APPEND opening "namespace ${part} { ")
            string(APPEND closing " }")
        endforeach()
        string(APPEND classes "${opening}class ${class_name} { ${macro} };${closing}\n")
        set(macro Q_GADGET)
    endforeach()
    if(NOT classes)
        set(${out_why} "moc listed none of Qt's meta-object classes" PARENT_SCOPE)
        return()
    endif()

    file(WRITE "${folder}/qt_macros_and_classes.h"
         "// Made at configure time for moc, in place of Qt's headers: the macros they define, then "
         "their classes with a meta-object.\n${macros}${classes}")
    set(${out_header} "${folder}/qt_macros_and_classes.h" PARENT_SCOPE)
    set(${out_dirs} ${qt_dirs} PARENT_SCOPE)
    set(${out_moc} "${real_moc}" PARENT_SCOPE)
endfunction()
