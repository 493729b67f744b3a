# Debian packages: kelvra (the programs), libkelvra0 (the library) and
# libkelvra-dev (its header and link), each with its copyright and
# changelog. `make package` builds them from a configuration of their own,
# installed in /usr without a run path.
set(KELVRA_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${KELVRA_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${KELVRA_CHANGELOG_GZ}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
add_custom_target(kelvra_changelog ALL DEPENDS ${KELVRA_CHANGELOG_GZ})

set(KELVRA_PACKAGES tools kelvra lib libkelvra0 dev libkelvra-dev)
while(KELVRA_PACKAGES)
  list(POP_FRONT KELVRA_PACKAGES component package)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${KELVRA_CHANGELOG_GZ}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endwhile()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tools lib dev)
set(CPACK_PACKAGE_NAME kelvra)
set(CPACK_PACKAGE_VENDOR "The kelvra developers")
set(CPACK_PACKAGE_CONTACT "The kelvra developers <maintainers@users.noreply.c-seed-6a93b9b9.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Each package's description gives its own synopsis as its first line.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps runs in a component's staging directory: the library is in
# the lib component's, beside it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ../lib/usr/${CMAKE_INSTALL_LIBDIR})

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME kelvra)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "libkelvra0 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "FidoNet nodelist tools: list, look up, update, binkd, history
lumo lists one net of the newest FidoNet nodelist: its raw lines, a boxed
79-column table with a system count, or one JSON object per entry, leaving
out hubs, down, private or mail-only systems on request.

pinta looks up one node and prints a labelled report with its country, or
finds every system whose name, location or sysop holds a text, also as
JSON with the Internet addresses of its flags.

kelvra-update applies the weekly nodediffs to the newest nodelist, each
list it makes checked by its CRC before it takes its place, and checks the
CRC of every list.

kelvra-binkd writes a binkd node line for every system with a binkp
endpoint in the newest list of every network, with all the hosts its
Internet flags give, for binkd to include; the file is replaced whole, and
only when it changes.

kelvra-history keeps every weekly list of every network in one SQLite
file and tells when a node appeared, what changed in its line, which
systems a sysop ran, what changed in a net between two weeks and how many
systems each list had.

All five know each nodelist by its own date (the first four choose the
newest), read packed nodelists (NODELIST.Z52 and the like) as they arrive,
read the lists of othernets beside FidoNet's, and show their progress in
place on the terminal.")

set(CPACK_DEBIAN_LIB_PACKAGE_NAME libkelvra0)
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
# zlib and libarchive are loaded when a packed nodelist is first read, so
# dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_LIB_PACKAGE_DEPENDS "libarchive13 (>= 3.0.4), zlib1g (>= 1:1.2.3)")
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/triggers)
set(CPACK_DEBIAN_LIB_DESCRIPTION "FidoNet nodelist helpers of the kelvra tools (library)
kelvra holds the text and file-name helpers that the FidoNet nodelist tools
lumo, pinta, kelvra-update, kelvra-binkd and kelvra-history share: address
checks, the numbers of nodelist lines and the choice of the newest nodelist
of a directory, packed lists included.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libkelvra-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libkelvra0 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEV_DESCRIPTION "FidoNet nodelist helpers of the kelvra tools (headers)
kelvra holds the text and file-name helpers that the FidoNet nodelist tools
lumo, pinta, kelvra-update, kelvra-binkd and kelvra-history share. This
package holds the header kelvra.h and the link for building against the
library.")

# The library package's own lintian overrides, each with its reason.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME libkelvra0 COMPONENT lib)

include(CPack)
