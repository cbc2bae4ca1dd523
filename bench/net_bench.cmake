# Benchmarks of the net part: add_executable(...) then tsif_add_benchmark(<target>).
