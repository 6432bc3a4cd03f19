# The readers of the files a player can replace beside the game: the .GAM save block with its block
# readers and the whole load, the mech-state companion, the preferences file and the values from
# the player's copy (qzvalues.ini).
qz_fuzz(qz_gam_image_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gam_image_fuzz.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/gam_writer.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/companion_writer.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/main_image_builder.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/synthetic_story_values.cpp)
qz_fuzz(qz_mech_state_companion_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mech_state_companion_fuzz.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/gam_writer.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/companion_writer.cpp)
qz_fuzz(qz_preferences_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/preferences_fuzz.cpp)
qz_fuzz(qz_story_values_file_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/story_values_file_fuzz.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/main_image_builder.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/synthetic_story_values.cpp)
