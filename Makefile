# Wraps CMake. `make test` and `make run` install what is missing first.
BUILD ?= build
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := fuzz_profile_file fuzz_number_text fuzz_sequence_data fuzz_run_start fuzz_program_answer

.PHONY: deps configure build test test-sanitize fuzz run install bench screenshots clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure --timeout 600 -j $(JOBS)

# The whole suite under AddressSanitizer (leak checking on) and UndefinedBehaviorSanitizer.
test-sanitize: deps
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSODRAVA_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 900

# Each libFuzzer target (clang, AddressSanitizer, UndefinedBehaviorSanitizer) for FUZZ_SECONDS
# from its seeds in tests/fuzz/corpus. What it learns stays in $(FUZZ_BUILD)/corpus, an input
# that crashes it in $(FUZZ_BUILD)/crashes.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSODRAVA_FUZZ=ON -DSODRAVA_GUI=OFF -DSODRAVA_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@mkdir -p $(FUZZ_BUILD)/crashes
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  if ! $(FUZZ_BUILD)/tests/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	      -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t- \
	      $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t >$(FUZZ_BUILD)/$$t.log 2>&1; then \
	    tail -n 60 $(FUZZ_BUILD)/$$t.log; \
	    echo "make fuzz: $$t failed; the input is in $(FUZZ_BUILD)/crashes" >&2; exit 1; \
	  fi; \
	  echo "fuzz: $$t: $$(sed -n 's/^stat::number_of_executed_units: *//p' $(FUZZ_BUILD)/$$t.log)" \
	    "executions in $(FUZZ_SECONDS) s, no crash"; \
	done

run: build
	@if [ ! -x $(BUILD)/app/sodrava ]; then \
	  echo "make run: the desktop program is not built yet" >&2; exit 1; fi
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display (DISPLAY is not set); start it from a desktop session" >&2; exit 1; fi
	@$(BUILD)/app/sodrava

# The program, the batch tool and "nrfile.txt" in PREFIX/lib/sodrava, links in PREFIX/bin, the
# menu entry and icon under PREFIX/share.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DSODRAVA_BENCH=ON -DSODRAVA_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@$(BENCH_BUILD)/bench/sodrava_bench $(if $(BENCH_JSON),--benchmark_out=$(BENCH_JSON) --benchmark_out_format=json)

# The README's pictures of the desktop, in Lithuanian and in English, taken offscreen into data/.
screenshots: build
	@$(BUILD)/tools/sodrava-screenshots data

clean:
	@rm -rf $(BUILD) $(BENCH_BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
