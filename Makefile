# A thin front on the CMake presets. `make test` is all that a fresh Debian machine needs.
JOBS ?= $(shell nproc)
WERROR = $(if $(CI),ON,OFF)
SOURCES = $(shell find src standin samples tests bench -name '*.h' -o -name '*.cpp')

configure = cmake --preset $(1) -DYELT_WERROR=$(WERROR) --log-level=WARNING
compile = cmake --build build/$(1) -j $(JOBS)
run-tests = ctest --test-dir build/$(1) -j $(JOBS) --output-on-failure --timeout 600

.PHONY: all test sanitize bench format format-check tools clean

all: tools
	$(call configure,release)
	$(call compile,release)

test: all
	$(call run-tests,release)

sanitize: tools
	$(call configure,sanitize)
	$(call compile,sanitize)
	$(call run-tests,sanitize)

bench: all
	build/release/yelt_bench

format: tools
	@clang-format -i $(SOURCES)

format-check: tools
	@clang-format --dry-run -Werror $(SOURCES)

tools:
	@scripts/install-packages g++ cmake ninja-build clang-format libeigen3-dev libgtest-dev libgmock-dev libbenchmark-dev

clean:
	rm -rf build
