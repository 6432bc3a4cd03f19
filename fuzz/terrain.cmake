# The terrain readers: grids (with the composition and the grid mesh), worlds (with the placement
# conversion), the scenario file, and the collision set with its queries.
set(QZ_TERRAIN_WRITERS
    ${CMAKE_SOURCE_DIR}/tests/support/synthetic_terrain.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/grd_writer.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/wld_writer.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/snario_writer.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/terpck_writer.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/container_writer.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/model_table_writer.cpp)
qz_fuzz(qz_grd_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/grd_fuzz.cpp ${QZ_TERRAIN_WRITERS})
qz_fuzz(qz_wld_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/wld_fuzz.cpp ${QZ_TERRAIN_WRITERS})
qz_fuzz(qz_snario_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/snario_fuzz.cpp ${QZ_TERRAIN_WRITERS})
qz_fuzz(qz_terpck_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/terpck_fuzz.cpp ${QZ_TERRAIN_WRITERS})
