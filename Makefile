# Thin wrapper: every target installs what it needs, configures and builds, then does its job.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test bench fuzz deps debug format clean

deps:
	@bash scripts/install-deps.sh

# The game: a window where a display works, otherwise a headless playthrough that prints what happens.
run: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target sneakout
	@bash scripts/run-game.sh build/release/app/sneakout $(ARGS)

# Every test, under AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	@cmake --preset ci >/dev/null
	@cmake --build --preset ci -j $(JOBS)
	@ctest --preset ci -j $(JOBS)

# The benchmarks, on the release build.
bench: deps
	@cmake --preset release -DSNEAK_BENCH=ON >/dev/null
	@cmake --build --preset release -j $(JOBS) --target run_benchmarks
	@bash scripts/run-benchmarks.sh build/release

# The content loader's fuzzer (clang's libFuzzer), for FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_scene_loader
	@bash scripts/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

# Every test again in the Debug build (no optimisation, no sanitizers), where some undefined behaviour shows
# that the others hide.
debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)
	@ctest --preset debug -j $(JOBS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
