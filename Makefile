# make run   builds the program and its data (installing missing Debian packages) and starts it
# make test  builds everything, tests and benchmarks too, and runs the whole test suite, GUI tests in a virtual X server
# make bench  runs the benchmarks in a virtual X server; with BENCHMARK_OUT=bench.json BENCHMARK_OUT_FORMAT=json it keeps the run, which scripts/bench-table.py reads
# make install PREFIX=~/.local  installs the program, its data, desktop entry, file types and icon (default /usr/local; DESTDIR stages)
# make fuzz  builds the fuzz targets with clang in $(FUZZ_BUILD) and runs each for FUZZ_SECONDS
# make format-check  fails when clang-format 14 would change a tracked source file
# make test-sanitize-ui  runs the window suite once more over the window layer built with AddressSanitizer and UndefinedBehaviorSanitizer; any report fails it (SANITIZE_UI_FILTER=pattern runs a part; CI runs it as far as its time allows, through scripts/ci-sanitize-ui.sh)
# make fuzz-smoke  runs the kept regression inputs and each fuzz target briefly on its seeds; fails on any fault found

BUILD ?= build
JOBS  ?= $(shell nproc)
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
SANITIZE_UI_FILTER ?= *

.PHONY: all deps configure build program run test test-sanitize-ui install bench clean format-check fuzz-build fuzz fuzz-smoke

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program and the data it reads, none of the tests, the sanitizer builds or the benchmarks.
program: configure
	@cmake --build $(BUILD) -j $(JOBS) --target plantora_run

run: program
	$(BUILD)/plantora

test: build
	cd $(BUILD) && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j $(JOBS)

test-sanitize-ui: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tests_ui_sanitized
	scripts/run-tests-apart.sh $(BUILD)/tests_ui_sanitized $(JOBS) '$(SANITIZE_UI_FILTER)'

install: program
	cmake --install $(BUILD) --prefix $(PREFIX)

format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror

bench: build
	xvfb-run -a -s "-screen 0 1920x1080x24" $(BUILD)/plantora_bench

# The project targets and the seeds read the bundled folder's archives, template and example
# project, which the regular build makes.
fuzz-build: program
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DPLANTORA_FUZZ=ON > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target plantora_fuzz

fuzz: fuzz-build
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	scripts/fuzz.sh $(FUZZ_BUILD) 20

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
