# The styles library "data/style.dat" from data/styles/styles.txt.
set(styles_source ${CMAKE_SOURCE_DIR}/data/styles/styles.txt)
add_custom_command(OUTPUT ${VZ_PROGRAM_DIR}/data/style.dat
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VZ_PROGRAM_DIR}/data
  COMMAND mkstyles ${styles_source} ${VZ_PROGRAM_DIR}/data/style.dat
  DEPENDS mkstyles ${styles_source}
  COMMENT "Writing the styles library style.dat" VERBATIM)
vz_data_file(${VZ_PROGRAM_DIR}/data/style.dat)
