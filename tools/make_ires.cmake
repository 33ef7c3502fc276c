# The interface image store "data/ires.dat": every image drawn by make_ires
# from the recipe in data/images, with glyphs of the Font Awesome icon font
# and DejaVu lettering; the icon font's licence goes beside it.
target_sources(make_ires PRIVATE
  ${CMAKE_SOURCE_DIR}/tools/ires/Artwork.cpp
  ${CMAKE_SOURCE_DIR}/tools/ires/DrawRecipe.cpp
  ${CMAKE_SOURCE_DIR}/tools/ires/Icons.cpp
  ${CMAKE_SOURCE_DIR}/tools/ires/Outlines.cpp
  ${CMAKE_SOURCE_DIR}/tools/ires/Paint.cpp
  ${CMAKE_SOURCE_DIR}/tools/ires/PngBytes.cpp
  ${CMAKE_SOURCE_DIR}/tools/ires/Recipe.cpp
  ${CMAKE_SOURCE_DIR}/tools/ires/StoreContents.cpp)
target_include_directories(make_ires PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(make_ires PRIVATE PNG::PNG)

find_file(VZ_ICON_FONT fontawesome-webfont.ttf PATHS /usr/share/fonts/truetype/font-awesome
          NO_DEFAULT_PATH REQUIRED)
find_file(VZ_LETTERING_FONT DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
find_file(VZ_SMALL_PRINT_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)

set(ires_recipe ${CMAKE_SOURCE_DIR}/data/images/interface.txt)
set(ires_store ${VZ_PROGRAM_DIR}/data/ires.dat)
add_custom_command(
  OUTPUT ${ires_store}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VZ_PROGRAM_DIR}/data
  COMMAND make_ires ${ires_recipe} ${VZ_ICON_FONT} ${VZ_LETTERING_FONT} ${VZ_SMALL_PRINT_FONT} ${ires_store}
  DEPENDS make_ires ${ires_recipe} ${VZ_ICON_FONT} ${VZ_LETTERING_FONT} ${VZ_SMALL_PRINT_FONT}
  COMMENT "Drawing the interface images"
  VERBATIM)

vz_data_file(${ires_store})
vz_licence(fonts-font-awesome /usr/share/doc/fonts-font-awesome/copyright)
