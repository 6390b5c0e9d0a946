# Run by CPack on the staged files before it packs them: drops the compiler's
# .comment and .note sections that a plain strip keeps, as Debian's tools do.
file(GLOB_RECURSE staged_programs LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_DIRECTORY}/*/bin/*")
foreach(program IN LISTS staged_programs)
    execute_process(COMMAND "${CPACK_STRIP_PROGRAM}" --remove-section=.comment
                            --remove-section=.note "${program}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
