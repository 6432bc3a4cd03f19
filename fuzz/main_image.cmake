# The readers of the main image: text blocks (strict and lenient), strings, planet and pilot catalogs.
qz_fuzz(qz_main_image_fuzz SOURCES main_image_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/support/main_image_builder.cpp)
