# The audio formats: MUS songs and the PC-speaker sound bank.
qz_fuzz(qz_mus_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mus_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/support/mus_writer.cpp)
qz_fuzz(qz_speaker_bank_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/speaker_bank_fuzz.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/speaker_bank_writer.cpp)
