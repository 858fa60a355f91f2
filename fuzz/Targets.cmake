# The fuzz targets, shared by the libFuzzer build (fuzz/CMakeLists.txt) and the corpus replay
# of every other build (Replay.cmake). A target's name is also its corpus folder,
# fuzz/corpus/<name>/; its source defines LLVMFuzzerTestOneInput.
set(BOLTWICK_FUZZ_TARGETS record_reader gzip lzma base64 binary_save)

set(BOLTWICK_FUZZ_SOURCE_record_reader RecordReaderFuzz.cpp)
set(BOLTWICK_FUZZ_LIBS_record_reader backend_datamodel)

set(BOLTWICK_FUZZ_SOURCE_gzip GzipFuzz.cpp)
set(BOLTWICK_FUZZ_LIBS_gzip engine_compression)

set(BOLTWICK_FUZZ_SOURCE_lzma LzmaFuzz.cpp)
set(BOLTWICK_FUZZ_LIBS_lzma engine_compression)

set(BOLTWICK_FUZZ_SOURCE_base64 Base64Fuzz.cpp)
set(BOLTWICK_FUZZ_LIBS_base64 engine_compression)

set(BOLTWICK_FUZZ_SOURCE_binary_save BinarySaveFuzz.cpp)
set(BOLTWICK_FUZZ_LIBS_binary_save framework)
