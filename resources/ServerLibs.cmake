# Third-party PHP libraries of the shop's server files, copied at configure time from the
# system's packages into the build tree (never kept in the sources) and compiled in under
# ":/server_packs/app/PHPLibs/", where the installer takes the "app/PHPLibs" pack from:
#   PHPMailer (Debian libphp-phpmailer, LGPL 2.1): its classes and copyright notice.
# Sets TM_SERVER_LIBS_DIR (the folder holding "app/PHPLibs/") and TM_SERVER_LIBS_QRC.
set(TM_SERVER_LIBS_DIR ${CMAKE_BINARY_DIR}/resources/server_libs)
set(TM_PHPMAILER_SOURCE /usr/share/php/libphp-phpmailer)
set(TM_PHPMAILER_FILES
    "src/PHPMailer.php=${TM_PHPMAILER_SOURCE}/src/PHPMailer.php"
    "src/SMTP.php=${TM_PHPMAILER_SOURCE}/src/SMTP.php"
    "src/Exception.php=${TM_PHPMAILER_SOURCE}/src/Exception.php"
    "COPYRIGHT=/usr/share/doc/libphp-phpmailer/copyright")
set(TM_SERVER_LIBS_QRC_ENTRIES "")
foreach(pair ${TM_PHPMAILER_FILES})
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 target)
    list(GET pair 1 source)
    set(alias app/PHPLibs/PHPMailer/${target})
    if(EXISTS ${source})
        configure_file(${source} ${TM_SERVER_LIBS_DIR}/${alias} COPYONLY)
        string(APPEND TM_SERVER_LIBS_QRC_ENTRIES "        <file>${alias}</file>\n")
    else()
        message(WARNING "${source} missing (package libphp-phpmailer): the shop can't send e-mails")
    endif()
endforeach()
file(WRITE ${TM_SERVER_LIBS_DIR}/server_libs.qrc.in
     "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/server_packs\">\n${TM_SERVER_LIBS_QRC_ENTRIES}    </qresource>\n</RCC>\n")
configure_file(${TM_SERVER_LIBS_DIR}/server_libs.qrc.in ${TM_SERVER_LIBS_DIR}/server_libs.qrc COPYONLY)
set(TM_SERVER_LIBS_QRC ${TM_SERVER_LIBS_DIR}/server_libs.qrc)
