# Run by CPack on the files it is about to pack, after it stripped the programs' debug
# information: the compilers' version strings (.comment) and the .note section go too, as
# Debian's own package builds strip them.
file(GLOB_RECURSE Files LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(File IN LISTS Files)
    if(IS_SYMLINK "${File}")
        continue()
    endif()
    file(READ "${File}" Magic LIMIT 4 HEX)
    if(Magic STREQUAL "7f454c46")
        execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${File}"
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
