# The normal build tree's options, shared by the run and test commands so that either builds the program once
# for both. Every option that matters is given, so a tree configured otherwise before is set right again. The
# fresh root leaves out the benchmarks, which run no test: the machine's own run builds them. Full debug info
# would make the build trees some ten gigabytes; line tables keep backtraces and sanitizer reports readable at a
# tenth of that.
benchmarks=ON
[[ ${ARRAYDEMO_IN_FRESH_ROOT:-} == 1 ]] && benchmarks=OFF
build_options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DARRAYDEMO_BENCHMARKS=$benchmarks
  -DARRAYDEMO_SANITIZE=OFF -DARRAYDEMO_LINES_ONLY_DEBUG_INFO=ON)
