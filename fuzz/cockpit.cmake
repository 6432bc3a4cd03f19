# The tagged cockpit files: the chunk search with the readers built on it, and the two BIN codecs.
set(QZ_COCKPIT_WRITERS
    ${CMAKE_SOURCE_DIR}/tests/support/cockpit_writer.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/pics_writer.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/fnt_writer.cpp)
qz_fuzz(qz_cockpit_chunks_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cockpit_chunks_fuzz.cpp ${QZ_COCKPIT_WRITERS})
qz_fuzz(qz_cockpit_rle_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cockpit_codec_fuzz.cpp ${QZ_COCKPIT_WRITERS})
target_compile_definitions(qz_cockpit_rle_fuzz PRIVATE QZ_COCKPIT_FUZZ_CODEC=1)
qz_fuzz(qz_cockpit_lzw_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cockpit_codec_fuzz.cpp ${QZ_COCKPIT_WRITERS})
target_compile_definitions(qz_cockpit_lzw_fuzz PRIVATE QZ_COCKPIT_FUZZ_CODEC=2)
