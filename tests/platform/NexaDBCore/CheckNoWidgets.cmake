# Fails when the core library or the core test executable is linked directly with a widgets
# library (Qt Widgets, WidgetKit, DravoComponents, NexaDBWidgets, NexaDBServerSetup): reads their
# NEEDED entries.
foreach(file ${BINARY} ${LIBRARY})
    execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "objdump failed on ${file}")
    endif()
    string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
    foreach(forbidden libQt5Widgets libWidgetKit libDravoComponents libNexaDBWidgets libNexaDBServerSetup)
        if(needed MATCHES "${forbidden}")
            message(FATAL_ERROR "${file} is linked with ${forbidden}: ${needed}")
        endif()
    endforeach()
endforeach()
