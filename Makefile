# The commands of the project: `make test`, `make run` (the game, `ddz`) and
# `make selfplay` (whole rounds of the logic, no screen). Each installs what is
# missing first, so a fresh machine works.

BUILD      ?= build
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps configure build test test-asan test-tsan test-fuzz fuzz fuzz-build soak run selfplay bench clean

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DDDZ_SANITIZE=ON $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Every suite under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# threaded suites under ThreadSanitizer.
test: test-asan test-tsan test-fuzz

test-asan: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DDDZ_TSAN=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS)
	@if [ -n "$$(cd $(TSAN_BUILD) && ctest -N | grep -E 'Total Tests: [1-9]')" ]; then \
	  cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS); \
	else echo "no threaded suites yet"; fi

# The fuzz targets of fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), each run FUZZ_TIME seconds from its seed
# corpus, JOBS at a time; `make test` runs them 15 s each.
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME  ?= 60
# The compiler that matches the fuzzer runtime install-deps.sh installs.
FUZZ_CC    ?= clang-14
FUZZ_CXX   ?= clang++-14

fuzz-build: deps
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=$(FUZZ_CC) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_TIME) $(JOBS)

test-fuzz:
	@$(MAKE) --no-print-directory fuzz FUZZ_TIME=15

# The long soaks in a sanitizer build of their own: ddz-selfplay --no-save
# over SOAK_ROUNDS rounds in every room mode and SOAK_LEVEL_ROUNDS of every
# endgame level, ddz-chaos over SOAK_CALLS calls, ddz-kill SOAK_KILLS times,
# and the screens' monkey (built in BUILD with the tests) over
# SOAK_MONKEY_SEEDS seeds of SOAK_MONKEY_MINUTES virtual minutes.
SOAK_BUILD        ?= build-soak
SOAK_ROUNDS       ?= 1000000
SOAK_LEVEL_ROUNDS ?= 10000
SOAK_CALLS        ?= 10000000
SOAK_KILLS        ?= 1000
SOAK_MONKEY_SEEDS   ?= 8
SOAK_MONKEY_MINUTES ?= 60

soak: deps
	@cmake -S . -B $(SOAK_BUILD) -DDDZ_SANITIZE=ON -DDDZ_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(SOAK_BUILD) -j $(JOBS) --target ddz-selfplay ddz-chaos ddz-kill
	@cmake -S . -B $(BUILD) -DDDZ_SANITIZE=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target test_screens_monkey
	@fuzz/soak.sh $(SOAK_BUILD) $(SOAK_ROUNDS) $(SOAK_LEVEL_ROUNDS) $(SOAK_CALLS) $(SOAK_KILLS) $(JOBS) \
	  $(BUILD)/tests/test_screens_monkey $(SOAK_MONKEY_SEEDS) $(SOAK_MONKEY_MINUTES)

# The game in a window; with no display it says so and renders offscreen into
# PNG files instead (DDZ_ARGS for its options, e.g.
# DDZ_ARGS="--offscreen shots --frames 120 --dt 0.0166667 --shot-every 30").
# The build has the sanitizers on; the libraries below SDL keep a few blocks
# for the life of the process, so leak reports are off for the game.
DDZ_ARGS ?=

run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target ddz
	@ASAN_OPTIONS=detect_leaks=0 $(BUILD)/host/ddz $(DDZ_ARGS)

# A few whole rounds played through the game logic by the self-play driver, one
# line a round and a summary (RUN_ARGS to change them, e.g.
# RUN_ARGS="--rounds 50 --mode 8001 --clock 1710072000").
RUN_ARGS ?= --rounds 5

selfplay: configure
	@cmake --build $(BUILD) -j $(JOBS) --target ddz-selfplay
	@$(BUILD)/tools/ddz-selfplay $(RUN_ARGS)

# Benchmarks in an optimised build without sanitizers: each program prints its
# table and writes it as JSON to build-bench/bench/json/<program>.json
# (BENCH_ARGS for Google Benchmark's options, e.g.
# BENCH_ARGS=--benchmark_filter=BM_Round).
BENCH_ARGS ?=

bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDDZ_TESTS=OFF -DDDZ_BENCH=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@mkdir -p build-bench/bench/json
	@set -e; for b in build-bench/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  echo "== $$b"; \
	  $$b --benchmark_out=build-bench/bench/json/$$(basename $$b).json --benchmark_out_format=json $(BENCH_ARGS); \
	done
	@echo "JSON: $(abspath build-bench/bench/json)"

clean:
	rm -rf $(BUILD) $(TSAN_BUILD) build-bench $(FUZZ_BUILD) build-soak

# The game's pictures, sounds, fonts and texts, generated into $(BUILD)/resources
# (also part of the normal build); prints where the contact sheet of all the
# pictures is.
.PHONY: art
art: configure
	@cmake --build $(BUILD) -j $(JOBS) --target art
	@echo "contact sheet: $(abspath $(BUILD))/resources/contact-sheet.png"
