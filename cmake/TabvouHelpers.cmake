# tabvou_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI])
# One test executable per unit. GUI tests run on the offscreen platform, and every
# test runs with HOME and the XDG folders pointing into its own temporary folder so
# that no test can touch the real home folder.
function(tabvou_add_test name)
    cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set(home ${CMAKE_CURRENT_BINARY_DIR}/home/${name})
    set(env
        "HOME=${home}"
        "XDG_DATA_HOME=${home}/.local/share"
        "XDG_CONFIG_HOME=${home}/.config"
        "XDG_CACHE_HOME=${home}/.cache"
        "XDG_RUNTIME_DIR=${home}/runtime"
        "QT_QPA_PLATFORM=offscreen"
        "TABVOU_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
        "TABVOU_CLI_PATH=$<TARGET_FILE:tabvou-cli>"
        "TABVOU_APP_PATH=$<TARGET_FILE:tabvou>")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
    file(MAKE_DIRECTORY ${home}/runtime)
    file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# tabvou_add_man_page(<program target> <summary> <description>)
# Builds <program>.1 from what the built program prints for --help, and installs it.
function(tabvou_add_man_page target summary description)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
    add_custom_command(OUTPUT ${page}
        COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/manpage.sh $<TARGET_FILE:${target}> ${target}
                "${summary}" "${description}" ${page}
        DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/manpage.sh
        VERBATIM)
    add_custom_target(${target}_man ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
