# Thin wrapper around CMake: `make` builds, `make demo` runs the program on the
# bundled example, `make test` runs every test in a plain and a sanitizer build,
# fuzzes, and checks the Debian package and the demo.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
FUZZ_BUILD  ?= build-fuzz
PREFIX      ?= /usr/local
BUILD_TYPE  ?= RelWithDebInfo
FUZZ_SECONDS ?= 20
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure demo test test-plain test-asan fuzz test-package install deb clean format

all: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	@scripts/install-deps --quiet
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_INSTALL_PREFIX=$(PREFIX)

# The demo needs the program and its help files, nothing else.
demo: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target vornforms help_files
	@scripts/demo $(BUILD)

test: deps test-plain test-asan fuzz test-package

test-plain: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON

test-asan: $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

$(FUZZ_BUILD)/build.ninja:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_FUZZ=ON

# Each fuzz target runs for a short, bounded time on its seed corpus.
fuzz: $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian packages (the program and its debug symbols), built from debian/
# by dpkg-buildpackage in $(BUILD)/deb.
deb:
	@scripts/install-deps --quiet
	JOBS=$(JOBS) scripts/build-deb $(BUILD)/deb

# The packages pass lintian and hold what they should; `make demo` builds
# only what the demo needs and starts the program.
test-package: deb
	@scripts/check-package $(BUILD)/deb
	@scripts/check-demo

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
