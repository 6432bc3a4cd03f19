# The battle launch's reader of the scenario file's placement tables, seeded from the synthetic
# terrain's scenario file.
qz_fuzz(qz_snario_placement_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/snario_placement_fuzz.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/synthetic_terrain.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/grd_writer.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/wld_writer.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/snario_writer.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/terpck_writer.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/container_writer.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/model_table_writer.cpp)
