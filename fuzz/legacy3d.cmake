# The container decoder, and the model-table reader with the mesh builder behind it.
qz_fuzz(qz_container_fuzz SOURCES container_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/support/container_writer.cpp)
qz_fuzz(qz_model_table_fuzz SOURCES model_table_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/support/container_writer.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/model_table_writer.cpp)
