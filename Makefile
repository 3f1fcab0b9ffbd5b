# Two entry points: `make run` builds and starts Dravine, `make test` builds and runs every test.
# Both install what they need on Debian 12 first.
SHELL := /bin/bash
BUILD ?= build/release
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Let ccache reuse objects between clones of the repository.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: run test deps node page host host-dev dev sim test-host test-display test-e2e test-sim test-web test-dataset test-asan bench bench-host clean

run: host
	./$(BUILD)/dravine

test: deps node page host test-host test-display test-e2e test-sim test-web test-dataset test-asan
	@echo "all tests passed"

deps:
	./tools/install-deps.sh

# npm ci only when the lock file changed since the last install.
node: node_modules/.installed
node_modules/.installed: package-lock.json | deps
	npm ci --no-audit --no-fund
	touch $@

page: node
	npm run build

host: deps page
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The development build: takes the page from `npm run dev` when it runs, trusts our simulators.
host-dev:
	$(MAKE) host BUILD=build/dev CMAKE_FLAGS="-DDRAVINE_DEV=ON"

dev: host-dev
	./build/dev/dravine

# Dravine without League: the League Client simulator plays a ranked game over and over, and
# the development build finds it by itself.
sim: host-dev
	./build/dev/lcu-sim --loop & sim=$$!; trap 'kill $$sim' EXIT; ./build/dev/dravine

test-host: host
	ctest --test-dir $(BUILD) -L host --output-on-failure -j $(JOBS)

test-display: host
	NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
	  ctest --test-dir $(BUILD) -L display --output-on-failure

test-e2e: host
	python3 tests/e2e/test_app.py $(BUILD)/dravine $(BUILD)/e2e

# The development build follows the simulator's scenario, as the page shows it.
test-sim: host-dev
	python3 tests/e2e/test_sim.py build/dev/dravine build/dev/lcu-sim build/dev/e2e

# The host tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: page
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDRAVINE_SANITIZE=ON
	cmake --build build/asan -j $(JOBS) --target host_tests
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build/asan -L host --output-on-failure -j $(JOBS)

test-web: node
	npx vitest run

test-dataset: node
	npm run dataset:check

bench: host-dev
	python3 bench/startup.py build/dev/dravine

# The client connector's figures: a discovery scan, a session event to bridge://state.
bench-host: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVINE_BENCH=ON -DDRAVINE_TESTS=OFF
	cmake --build build/bench -j $(JOBS) --target host_bench
	./build/bench/host_bench

clean:
	rm -rf build web/dist
