# What a Linux desktop expects besides the programs: manual pages, bash completion,
# AppStream metadata and the Debian package (`cpack -G DEB`, see scripts/build_deb.sh).
# The menu entry, icons and document types are installed by desktop/, the help, skins
# and examples by app/, the translations by po/.

# The program's own version, the one its About box and the settings file show.
file(STRINGS ${PROJECT_SOURCE_DIR}/document/app_info_xml.h _tamsel_version_line
     REGEX "kProgramVersion = \"[^\"]+\"")
string(REGEX REPLACE ".*kProgramVersion = \"([^\"]+)\".*" "\\1" TAMSEL_PROGRAM_VERSION
       "${_tamsel_version_line}")

if(TARGET tamsel-cli)
    install(TARGETS tamsel-cli RUNTIME DESTINATION bin)
    install(FILES ${PROJECT_SOURCE_DIR}/cli/tamsel-cli.bash
            DESTINATION share/bash-completion/completions RENAME tamsel-cli)
endif()

# Manual pages and the changelog, compressed without timestamps so that two builds give
# the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(_tamsel_gz_files)
foreach(page tamsel.1 tamsel-cli.1)
    set(_gz ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${_gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
        COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/man/${page} > ${_gz}
        DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}
        COMMENT "Compressing the manual page ${page}")
    list(APPEND _tamsel_gz_files ${_gz})
    install(FILES ${_gz} DESTINATION share/man/man1)
endforeach()
set(_changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${_changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${_changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the package changelog")
add_custom_target(tamsel_packaging_files ALL DEPENDS ${_tamsel_gz_files} ${_changelog_gz})
install(FILES ${_changelog_gz} ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION share/doc/tamsel)

install(FILES ${PROJECT_SOURCE_DIR}/desktop/com.mirrowan.tamsel.metainfo.xml
        DESTINATION share/metainfo)

# ---- the Debian package -----------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamsel)
set(CPACK_PACKAGE_VERSION ${TAMSEL_PROGRAM_VERSION})
set(CPACK_PACKAGE_VENDOR "Mirrowan Software")
set(CPACK_PACKAGE_CONTACT "Mirrowan Software <support@mirrowan.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cash-flow calculator for loans, savings and investments")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://mirrowan.example/tamsel/")
# Depends comes from the libraries the binaries link (dpkg-shlibdeps), never by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Qt loads these at run time (TIFF export, Qt's own German dialog texts); dpkg-shlibdeps
# cannot see them in the binaries, and the program runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
# The extended description; CPack indents it and puts the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tamsel! lists the cash events of a loan, a savings plan or an investment
(loans, payments, deposits, withdrawals, rate changes), solves the one
value marked Unknown (a payment, a number of payments or the rate) and
builds the amortization schedule under the Normal, U.S. Rule, Rule of 78
or Canadian method, with the annual percentage rate (APR).

The schedule is previewed, printed and exported as PDF, spreadsheet,
word-processor document, HTML, CSV or XML. The package holds the window
program tamsel, the command-line calculator tamsel-cli, help pages,
skins, examples and the German translation.")
include(CPack)

if(TAMSEL_BUILD_TESTS)
    # The metainfo, the menu entry, the manual pages and the completion, by the validators
    # the machine has (scripts/bootstrap.sh installs them).
    add_test(NAME desktop_metadata
        COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/check_metadata.sh ${PROJECT_SOURCE_DIR})
    set_tests_properties(desktop_metadata PROPERTIES SKIP_RETURN_CODE 77)
    if(TARGET tamsel)
        add_test(NAME tamsel_options
            COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/check_options.sh $<TARGET_FILE:tamsel>)
    endif()
    # Build, install with apt-get, start under Xvfb and remove the package: only as root
    # with xvfb-run at hand, on a desktop (DISPLAY) or with TAMSEL_TEST_PACKAGE=1 (else
    # skipped), and not for sanitizer builds.
    if(TARGET tamsel AND TARGET tamsel-cli AND NOT TAMSEL_SANITIZE)
        add_test(NAME package_install
            COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/test_package.sh --ctest ${PROJECT_BINARY_DIR})
        set_tests_properties(package_install PROPERTIES
            SKIP_RETURN_CODE 77 TIMEOUT 900 RUN_SERIAL TRUE)
    endif()
endif()
