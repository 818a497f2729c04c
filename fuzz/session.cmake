# One bounded fuzzing session, run by CTest:
#   cmake -DFUZZER=<binary> -DSEEDS=<seed folder> -DWORK=<folder in the build tree>
#         -DDICT=<dictionary> -DSECONDS=<n> -P session.cmake
# The fuzzer works on a copy of the seeds, so that the inputs it finds stay in
# the build folder and never change the committed corpus. A crash leaves its
# input as WORK/crash-* (or leak-*, timeout-*) and fails the test.
foreach(var FUZZER SEEDS WORK DICT SECONDS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "session.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK}/corpus)
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)

execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -print_final_stats=1 -dict=${DICT}
            -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
file(WRITE ${WORK}/session.log "${output}")

# The closing lines carry the figures: runs, executions per second, coverage.
string(REGEX MATCHALL "(#[0-9]+[\t ]+DONE[^\n]*|Done [0-9]+ runs[^\n]*|stat::[a-z_]+:[^\n]*)" stats "${output}")
foreach(line IN LISTS stats)
    message(STATUS "${line}")
endforeach()

if(NOT result EQUAL 0)
    file(GLOB found ${WORK}/artifacts/*)
    string(LENGTH "${output}" length)
    if(length GREATER 8000)
        math(EXPR from "${length} - 8000")
        string(SUBSTRING "${output}" ${from} -1 output)
    endif()
    message(FATAL_ERROR "${FUZZER} failed (${result}); input(s): ${found}\n...${output}")
endif()
