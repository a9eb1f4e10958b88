# Front door: `make run` builds and starts the saver, `make test` builds and
# runs every test. Both install missing Debian packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ARGS ?= /s
FUZZ_SECONDS ?= 60

.PHONY: deps configure build run test bench asan fuzz format clean

deps:
	@bash tools/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/zorvane $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/zorvane_bench

asan:
	@$(MAKE) --no-print-directory test BUILD=build-asan CMAKE_FLAGS=-DZORVANE_SANITIZE=ON

# Each fuzzer of fuzz/ for FUZZ_SECONDS, built with clang in build-fuzz.
fuzz: deps
	@bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS) $(JOBS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz
