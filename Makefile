# A thin front on the CMake presets. `make test` is all that a fresh Debian machine needs.
JOBS ?= $(shell nproc)
WERROR = $(if $(CI),ON,OFF)
SOURCES = $(shell find src standin samples examples tests bench -name '*.h' -o -name '*.cpp')

configure = cmake --preset $(1) -DYELT_WERROR=$(WERROR) --log-level=WARNING
compile = cmake --build build/$(1) -j $(JOBS)
run-tests = ctest --test-dir build/$(1) -j $(JOBS) --output-on-failure --timeout 600

.PHONY: all test sanitize demo bench windows-check package-check format format-check tidy tools clean

all: tools
	$(call configure,release)
	$(call compile,release)

test: all
	$(call run-tests,release)

sanitize: tools
	$(call configure,sanitize)
	$(call compile,sanitize)
	$(call run-tests,sanitize)

demo: tools
	$(call configure,release)
	$(call compile,release) --target yelt_example
	@mkdir -p build/demo
	build/release/yelt_example build/demo >build/demo/figures.txt
	@cat build/demo/figures.txt
	@echo "Wrote build/demo/bracket.obj and build/demo/bracket.svg"

# Cross-builds the DLLs and the example, whose figures under Wine must be those of the native build.
windows-check: demo
	@scripts/install-packages g++-mingw-w64-x86-64-posix wine wine64
	$(call configure,windows)
	$(call compile,windows)
	@mkdir -p build/windows/demo
	scripts/run-under-wine build/windows/yelt_example.exe build/windows/demo >build/windows/demo/figures.txt
	diff --strip-trailing-cr build/demo/figures.txt build/windows/demo/figures.txt

# Installs the package into the build folder, and builds and runs a separate project against it. Then links the library
# to a host given by YELT_HOST (the stand-in, built apart) and runs the example on that library: its figures are the same.
package-check: all
	rm -rf build/package
	cmake --install build/release --prefix build/package/prefix >/dev/null
	cmake -S tests/package -B build/package/consumer -G Ninja -DCMAKE_PREFIX_PATH=$(CURDIR)/build/package/prefix
	cmake --build build/package/consumer
	build/package/consumer/consumer
	$(call configure,release) -B build/package/hosted -DYELT_HOST=$(CURDIR)/build/release/libyelt_standin.so
	cmake --build build/package/hosted -j $(JOBS)
	test ! -e build/package/hosted/libyelt_standin.so
	LD_LIBRARY_PATH=build/package/hosted ldd build/release/yelt_example | grep -q "build/package/hosted/libyelt.so"
	build/release/yelt_example build/package >build/package/figures.txt
	LD_LIBRARY_PATH=build/package/hosted build/release/yelt_example build/package/hosted >build/package/hosted/figures.txt
	diff build/package/figures.txt build/package/hosted/figures.txt

bench: all
	build/release/yelt_bench

format: tools
	@clang-format -i $(SOURCES)

format-check: tools
	@clang-format --dry-run -Werror $(SOURCES)

# clang-tidy's bugprone checks over the library, the stand-in, the samples and the example, as .clang-tidy sets them;
# any finding fails.
tidy: tools
	@scripts/install-packages clang-tidy
	cmake -S . -B build/tidy -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DYELT_TESTS=OFF --log-level=WARNING
	run-clang-tidy -p build/tidy -j $(JOBS) -quiet '$(CURDIR)/(src|standin|samples|examples)/' >build/tidy/findings.txt 2>&1 || { grep -E 'warning:|error:' build/tidy/findings.txt; exit 1; }
	@echo "clang-tidy: no findings"

tools:
	@scripts/install-packages g++ cmake ninja-build clang-format libeigen3-dev libgtest-dev libgmock-dev libbenchmark-dev

clean:
	rm -rf build
