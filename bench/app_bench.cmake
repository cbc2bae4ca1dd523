# Benchmarks of the app part: add_executable(...) then tsif_add_benchmark(<target>).
