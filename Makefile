# make run   builds everything (installing missing Debian packages) and starts the program
# make test  builds everything and runs the whole test suite, GUI tests in a virtual X server
# make fuzz  builds the fuzz targets with clang in $(FUZZ_BUILD) and runs each for FUZZ_SECONDS
# make format-check  fails when clang-format 14 would change a tracked source file
# make fuzz-smoke  runs the kept regression inputs and each fuzz target briefly on its seeds; fails on any fault found

BUILD ?= build
JOBS  ?= $(shell nproc)
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test bench clean format-check fuzz-build fuzz fuzz-smoke

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/plantora

test: build
	cd $(BUILD) && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j $(JOBS)

format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror

bench: build
	xvfb-run -a -s "-screen 0 1920x1080x24" $(BUILD)/plantora_bench

fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DPLANTORA_FUZZ=ON > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target plantora_fuzz

fuzz: fuzz-build
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	scripts/fuzz.sh $(FUZZ_BUILD) 20

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
