# The template file "tmpf/free.dat" from data/templates/free.txt, its objects
# taking the styles of data/styles/styles.txt by name and the pictograms of
# the icon font of the shapes library.
set(templates_styles ${CMAKE_SOURCE_DIR}/data/styles/styles.txt)
set(templates_icons /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf)
set(templates_source ${CMAKE_SOURCE_DIR}/data/templates/free.txt)
add_custom_command(OUTPUT ${VZ_PROGRAM_DIR}/tmpf/free.dat
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VZ_PROGRAM_DIR}/tmpf
  COMMAND mktemplates ${templates_styles} ${templates_source} ${templates_icons} ${VZ_PROGRAM_DIR}/tmpf/free.dat
  DEPENDS mktemplates ${templates_styles} ${templates_source} ${templates_icons}
  COMMENT "Writing the templates free.dat" VERBATIM)
vz_data_file(${VZ_PROGRAM_DIR}/tmpf/free.dat)
