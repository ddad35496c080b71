# Debian's hardening, as its own package builds get it from dpkg-buildflags: fortified C library
# calls, the stack protector, format checks, and relocations made read-only and bound at start
# (relro, bindnow); the compiler makes position-independent executables by itself. The build
# type keeps choosing optimisation and debug information. Fortification needs optimisation, and
# the sanitizer and fuzzing builds check memory their own way, so those go without. The build
# that makes the package turns it on (./test does); other builds keep the flags they have.
option(TESVAR_HARDENING "Compile and link with Debian's hardening flags" OFF)

if(TESVAR_HARDENING AND NOT TESVAR_FUZZ AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    find_program(TESVAR_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    foreach(Kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${TESVAR_DPKG_BUILDFLAGS} --get ${Kind}
            OUTPUT_VARIABLE Flags
            OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(Flags UNIX_COMMAND "${Flags}")
        list(FILTER Flags EXCLUDE REGEX "^(-g|-O.*|-ffile-prefix-map=.*)$")
        set(Hardening_${Kind} ${Flags})
    endforeach()
    add_compile_options(${Hardening_CPPFLAGS} ${Hardening_CXXFLAGS})
    add_link_options(${Hardening_LDFLAGS})
endif()
