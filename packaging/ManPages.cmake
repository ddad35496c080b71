# tesvar_man_page(<file>): a manual page named <name>.<section>[.<language>].scd, written in
# scdoc, becomes troff; one named <name>.<section>[.<language>] is troff already. Either is
# compressed as Debian wants it and installed under share/man/[<language>/]man<section>.
include(GNUInstallDirs)
find_program(TESVAR_SCDOC scdoc REQUIRED)

function(tesvar_man_page Source)
    get_filename_component(File ${Source} NAME)
    if(File MATCHES "^(.+)\\.scd$")
        set(File ${CMAKE_MATCH_1})
        set(Troff "\"${TESVAR_SCDOC}\" < \"$0\"")
    else()
        set(Troff "cat \"$0\"")
    endif()
    if(NOT File MATCHES "^(.+)\\.([1-9])(\\.([A-Za-z_]+))?$")
        message(FATAL_ERROR "${Source}: not named <name>.<section>[.<language>][.scd]")
    endif()
    set(Page ${CMAKE_MATCH_1}.${CMAKE_MATCH_2})
    set(Section ${CMAKE_MATCH_2})
    set(Language ${CMAKE_MATCH_4})
    if(Language)
        set(Folder ${CMAKE_CURRENT_BINARY_DIR}/man/${Language})
        set(Destination ${CMAKE_INSTALL_MANDIR}/${Language}/man${Section})
    else()
        set(Folder ${CMAKE_CURRENT_BINARY_DIR}/man)
        set(Destination ${CMAKE_INSTALL_MANDIR}/man${Section})
    endif()
    add_custom_command(
        OUTPUT ${Folder}/${Page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${Folder}
        COMMAND sh -c "${Troff} > \"$1\" && gzip -9nf \"$1\"" ${CMAKE_CURRENT_SOURCE_DIR}/${Source}
                ${Folder}/${Page}
        DEPENDS ${Source}
        COMMENT "Manual page ${Page} ${Language}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "man_${Page}_${Language}" Target)
    add_custom_target(${Target} ALL DEPENDS ${Folder}/${Page}.gz)
    install(FILES ${Folder}/${Page}.gz DESTINATION ${Destination})
endfunction()
