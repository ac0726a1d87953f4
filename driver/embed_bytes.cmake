# include(embed_bytes.cmake) in a cmake -P script: byteLines(BINARY HEX_VAR LINES_VAR) reads a file
# and gives its bytes as lines of C++ initialisers, 16 a line, and the hex digits themselves.
function(byteLines binary hexVar linesVar)
    file(READ ${binary} hex HEX)
    string(LENGTH "${hex}" digits)
    set(lines "")
    foreach(line RANGE 0 ${digits} 32)
        string(SUBSTRING "${hex}" ${line} 32 chunk)
        if(chunk)
            string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " chunk "${chunk}")
            string(APPEND lines "    ${chunk}\n")
        endif()
    endforeach()
    set(${hexVar} "${hex}" PARENT_SCOPE)
    set(${linesVar} "${lines}" PARENT_SCOPE)
endfunction()

# writeIfChanged(OUTPUT TEXT): only a changed file is rewritten, so nothing rebuilds for nothing.
function(writeIfChanged output text)
    file(WRITE ${output}.tmp "${text}")
    file(COPY_FILE ${output}.tmp ${output} ONLY_IF_DIFFERENT)
    file(REMOVE ${output}.tmp)
endfunction()
