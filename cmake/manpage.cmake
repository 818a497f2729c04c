# Turns one scdoc source into a compressed manual page.
# cmake -DSOURCE=<page.scd> -DOUTPUT=<page.1.gz> -DSCDOC=<scdoc> -DGZIP=<gzip>
#       -DDATE_EPOCH=<seconds> -P manpage.cmake
# The page carries the release date rather than the build date, so that two
# builds of one version give the same page.
set(ENV{SOURCE_DATE_EPOCH} ${DATE_EPOCH})
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_VARIABLE roff
                ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "scdoc ${SOURCE}: ${errors}")
endif()
# scdoc switches hyphenation off before .TH, which turns it on again; English
# hyphenation rules would split German words in odd places.
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n" roff "${roff}")
string(REGEX REPLACE "\\.gz$" "" page ${OUTPUT})
file(WRITE ${page} "${roff}")
execute_process(COMMAND ${GZIP} -9 -n -c ${page} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed")
endif()
