# Front door: `make run` builds and starts the saver, `make test` builds and
# runs every test. Both install missing Debian packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ARGS ?= /s
PREFIX ?= /usr/local
DESTDIR ?=
FUZZ_SECONDS ?= 60

.PHONY: deps configure build run test bench asan fuzz format install package windows package-windows clean

deps:
	@bash tools/deps.sh

# Warnings are errors here and in CI; a packager's own cmake run leaves them
# warnings. The compiler and linker flags are a Debian package build's
# (dpkg-buildflags, hardening included), so that the tests run the program
# that make package ships.
configure: deps
	@eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"; \
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_WERROR=ON \
	    "-DCMAKE_C_FLAGS=$$CFLAGS $$CPPFLAGS" "-DCMAKE_CXX_FLAGS=$$CXXFLAGS $$CPPFLAGS" \
	    "-DCMAKE_EXE_LINKER_FLAGS=$$LDFLAGS" "-DCMAKE_MODULE_LINKER_FLAGS=$$LDFLAGS" \
	    $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# A build folder that is configured already is left as it is (the build
# configures itself again when the CMake files change), so that a second
# run starts at once.
$(BUILD)/CMakeCache.txt:
	@$(MAKE) --no-print-directory configure

# Only the program, quietly; setup's exit status 1 is by design, and no
# failure here.
run: $(BUILD)/CMakeCache.txt
	@bash tools/quiet_build.sh $(BUILD) $(JOBS) zorvane
	@bash tools/run.sh $(BUILD)/zorvane $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The benchmarks, then the side-by-side runs with qix (a few minutes).
bench: build
	$(BUILD)/bench/zorvane_bench
	bash bench/qix_compare.sh $(BUILD)

asan:
	@$(MAKE) --no-print-directory test BUILD=build-asan CMAKE_FLAGS=-DZORVANE_SANITIZE=ON

# Each fuzzer of fuzz/ for FUZZ_SECONDS, built with clang in build-fuzz.
fuzz: deps
	@bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS) $(JOBS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Into $(DESTDIR)$(PREFIX), through sudo when that is not writable.
install: build
	@target="$(DESTDIR)$(PREFIX)"; while [ ! -e "$$target" ]; do target=$$(dirname "$$target"); done; \
	if [ -w "$$target" ]; then sudo=; else sudo=sudo; fi; \
	$$sudo env DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# A Debian package in $(BUILD), and its debugging symbols (-dbgsym.ddeb).
package: build
	@cd $(BUILD) && cpack -G DEB

# The Windows screen saver, build-win64/zorvane.scr, cross-compiled with MinGW-w64.
WINDOWS_BUILD ?= build-win64
windows: deps
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=win32/toolchain.cmake \
		-DCMAKE_BUILD_TYPE=Release -DZORVANE_WERROR=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target zorvane

# Its zip for Windows users, in $(WINDOWS_BUILD).
package-windows: windows
	@cmake --build $(WINDOWS_BUILD) --target package_windows

clean:
	rm -rf build build-asan build-release build-fuzz build-win64
