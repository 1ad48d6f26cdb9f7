# The width table checked in is the one console/posix/widths.py makes from
# the Unicode data installed: run with -DPYTHON=... -DSCRIPT=... -DDATA=...
# -DTABLE=...
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${DATA} OUTPUT_VARIABLE generated
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} failed: ${status}")
endif()
file(READ ${TABLE} checked_in)
if(NOT generated STREQUAL checked_in)
    message(FATAL_ERROR "${TABLE} is not what ${SCRIPT} makes from ${DATA}: run it again")
endif()
