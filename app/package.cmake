# The Debian package (CPack): what `cmake --install` puts under /usr, as
# loomset_<version>_<arch>.deb in the build folder. Library dependencies are read from the
# programs by dpkg-shlibdeps; the outside engines they start are named by hand.
set(LOOMSET_PACKAGE_MAINTAINER "Loomset maintainers <maintainers@users.noreply.c-seed-d9cb344a.example>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME loomset)
set(CPACK_PACKAGE_VENDOR "Loomset")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_CONTACT ${LOOMSET_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "assemble multi-marker sequence datasets for phylogenetics")
# Lines of the long description as Debian shows them (under 80 columns; an empty line parts
# paragraphs).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Loomset is a wizard that turns alignment files (FASTA, PHYLIP, ALI, NEXUS,\n"
    "tab tables; single files, folders or archives) into one dataset for a\n"
    "phylogenetic analysis. It lists the files, markers and samples, renames or\n"
    "drops markers, aligns them with MAFFT, trims columns, declares codon\n"
    "positions, and exports one concatenated matrix or one file per marker (NEXUS\n"
    "with character sets, FASTA, PHYLIP, ALI, tab, PartitionFinder, IQ-TREE), with\n"
    "validation reports, sample exclusion, outlier detection and FastTree trees.\n"
    "\n"
    "The package holds the window (loomset), the command-line converter\n"
    "(loomset-convert) and the program that runs MAFFT and FastTree for them\n"
    "(loomset-worker).")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "mafft, fasttree")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
