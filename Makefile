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

bench: build
	@for b in $(BUILD_DIR)/bin/bench_*; do \
		[ -x "$$b" ] && echo "== $$b" && QT_QPA_PLATFORM=offscreen "$$b" || true; done

# A fuzzer (clang with libFuzzer) in a build folder of its own, run for
# FUZZ_SECONDS on a corpus seeded from ../shared/fixtures; `make test`
# neither builds nor needs it. FUZZ_TARGET chooses it: reader (the CIF
# reader) or refs (the reference parser).
FUZZ_SECONDS ?= 600
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_TARGET ?= reader

fuzz:
	./scripts/install-deps.sh clang libclang-rt-14-dev
	cmake -S fuzz -B $(FUZZ_BUILD_DIR) -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD_DIR) --parallel $(JOBS) --target fuzz_$(FUZZ_TARGET)
	fuzz/run-fuzzer.sh $(FUZZ_BUILD_DIR)/fuzz_$(FUZZ_TARGET) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR)
