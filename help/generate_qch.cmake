# Runs qhelpgenerator on the help project and fails the build on what the tool
# itself lets through: files that are listed but missing, and keywords or
# contents entries that point at a file the project does not list.
#
# Expects QHELPGENERATOR, QHP and QCH (absolute paths).
cmake_minimum_required(VERSION 3.22)

foreach(var QHELPGENERATOR QHP QCH)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "generate_qch.cmake: ${var} is not set")
    endif()
endforeach()

# A failed run must not leave an older help file behind that looks current.
file(REMOVE "${QCH}")

get_filename_component(help_dir "${QHP}" DIRECTORY)
file(READ "${QHP}" project_text)

# Every <file> must exist; every ref="..." must name a listed file.
string(REGEX MATCHALL "<file>[^<]+</file>" file_tags "${project_text}")
set(listed)
foreach(tag IN LISTS file_tags)
    string(REGEX REPLACE "</?file>" "" name "${tag}")
    string(STRIP "${name}" name)
    list(APPEND listed "${name}")
    if(NOT EXISTS "${help_dir}/${name}")
        message(FATAL_ERROR "Help file listed in zentu.qhp is missing: ${name}")
    endif()
endforeach()

string(REGEX MATCHALL "ref=\"[^\"]*\"" refs "${project_text}")
foreach(ref IN LISTS refs)
    string(REGEX REPLACE "^ref=\"([^\"#]*).*\"$" "\\1" name "${ref}")
    if(NOT name IN_LIST listed)
        message(FATAL_ERROR "zentu.qhp refers to a file it does not list: ${name}")
    endif()
endforeach()

execute_process(
    COMMAND "${QHELPGENERATOR}" -c "${QHP}" -o "${QCH}"
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE rc)

# The tool's own warnings (a file it skipped, a link it could not resolve)
# count as errors: a help file with holes must not be built quietly.
string(REGEX MATCHALL "[^\n]*(does not exist|invalid link|Error)[^\n]*" problems "${out}\n${err}")
if(NOT rc EQUAL 0 OR problems)
    file(REMOVE "${QCH}")
    message(FATAL_ERROR "qhelpgenerator failed (exit code ${rc}):\n${out}\n${err}")
endif()
