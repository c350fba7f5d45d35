# Front door: `make run` and `make test` do all set-up on a fresh Debian 12 machine.

BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
SAMPLE ?= examples/sample.cif

.PHONY: all setup configure build run test bench fuzz clean

all: build

setup:
	./scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: $(BUILD_DIR)/CMakeCache.txt

build: setup configure
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

# Opens the main window on a copy of the sample in the build folder, so that
# saving and the autosave copy never touch the tracked example.
run: build
	cp -u $(SAMPLE) $(BUILD_DIR)/sample.cif
	$(BUILD_DIR)/bin/kestrow $(BUILD_DIR)/sample.cif

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 \
		ctest --output-on-failure --parallel $(JOBS)

# Every benchmark runs, each with a fresh home of its own so that no
# setting of the user's is read or changed; those that exit non-zero (a
# target missed, a check failed, or a crash, named with its signal) are
# named on the last line, and make fails.
bench: build
	@failed=""; for b in $(BUILD_DIR)/bin/bench_*; do \
		[ -x "$$b" ] || continue; echo "== $$b"; home=$$(mktemp -d); \
		HOME=$$home XDG_CONFIG_HOME=$$home/.config XDG_DATA_HOME=$$home/.local/share \
			XDG_CACHE_HOME=$$home/.cache QT_QPA_PLATFORM=offscreen "$$b"; status=$$?; rm -rf "$$home"; \
		if [ $$status -gt 128 ]; then failed="$$failed $$(basename $$b)(crashed:signal$$((status - 128)))"; \
		elif [ $$status -ne 0 ]; then failed="$$failed $$(basename $$b)"; fi; done; \
	if [ -n "$$failed" ]; then echo "missed:$$failed"; exit 1; fi; echo "missed: none"

# A fuzzer (clang with libFuzzer) in a build folder of its own, over the
# program library built with the sanitizers, run for FUZZ_SECONDS on
# FUZZ_WORKERS workers: FUZZ_TARGET=reader (the CIF reader), htmtocif (the
# HTML-to-CIF conversion), refs (the reference parser), viewer (the local
# viewer server's request handling), safehtml (the filter of HTML in CIF
# text), pageguard (the page guard), markupbounds (the print's bounds), print
# (the print itself, counting what reaches the page) or trovauthors (the
# author helper's converter, over the helper's library built with the
# sanitizers too), each seeded by fuzz/seeds.sh: the seeds of the guard, the
# bounds and the print are pages that the program of the normal build
# writes, which is built for them first. `make test` runs every target once
# over its seeds, without a fuzzer.
FUZZ_SECONDS ?= 600
FUZZ_TARGET ?= reader
FUZZ_WORKERS ?= 3
# The reference parser's fuzzer runs under UBSan alone, built in a folder of
# its own: Qt allocates afresh for every pattern it compiles and every match,
# the parser compiles and matches patterns made from each input, and ASan's
# allocator then took most of the time (a worker ran some fifty inputs a
# second); its caches also made nearly every input look like a leak, which
# libFuzzer answers by running the input again.
ifeq ($(FUZZ_TARGET),refs)
FUZZ_SANITIZERS ?= undefined
FUZZ_BUILD_DIR ?= build-fuzz-ubsan
endif
FUZZ_SANITIZERS ?= address,undefined
FUZZ_BUILD_DIR ?= build-fuzz

fuzz:
	./scripts/install-deps.sh clang libclang-rt-14-dev
	@# A folder configured from fuzz/ alone, as the fuzzers once were, cannot
	@# be configured from the top: it is made afresh.
	@if grep -qs '^CMAKE_HOME_DIRECTORY:INTERNAL=.*/fuzz$$' $(FUZZ_BUILD_DIR)/CMakeCache.txt; then \
		rm -rf $(FUZZ_BUILD_DIR); fi
	cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_CXX_COMPILER=clang++ -DKESTROW_FUZZ=ON \
		-DKESTROW_FUZZ_SANITIZERS=$(FUZZ_SANITIZERS)
	cmake --build $(FUZZ_BUILD_DIR) --parallel $(JOBS) --target fuzz_$(FUZZ_TARGET)
	@if [ "$(FUZZ_TARGET)" = pageguard ] || [ "$(FUZZ_TARGET)" = markupbounds ] || [ "$(FUZZ_TARGET)" = print ]; then \
		$(MAKE) configure && cmake --build $(BUILD_DIR) --parallel $(JOBS) --target kestrow; fi
	KESTROW_PROGRAM=$(abspath $(BUILD_DIR))/bin/kestrow \
		fuzz/run-fuzzer.sh $(FUZZ_BUILD_DIR)/bin/fuzz_$(FUZZ_TARGET) $(FUZZ_SECONDS) $(FUZZ_WORKERS)

clean:
	rm -rf $(BUILD_DIR)
