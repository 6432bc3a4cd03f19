# The picture readers (archives, the two views of the large picture file) and the font reader.
qz_fuzz(qz_pics_archive_fuzz SOURCES pics_archive_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/support/pics_writer.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/pics_file_writer.cpp ${CMAKE_SOURCE_DIR}/tests/support/fnt_writer.cpp)
qz_fuzz(qz_fnt_font_fuzz SOURCES fnt_font_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/support/fnt_writer.cpp)
