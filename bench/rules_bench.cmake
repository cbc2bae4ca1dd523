# Benchmarks of the rules part: add_executable(...) then tsif_add_benchmark(<target>).
