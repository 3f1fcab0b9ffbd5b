# Three entry points: `make check` is the quick loop (format, lint, the host's and the page's
# unit tests), `make run` builds and starts Dravine, `make test` builds and runs every test (CI).
# Each installs what it needs on Debian 12 first; each step runs again only when its inputs
# changed, so a second `make run` on an unchanged tree starts at once.
SHELL := /bin/bash
BUILD ?= build/release
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
STAMPS := build/stamps
# Let ccache reuse objects between clones of the repository.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

# The game's pictures and names fetched once per version, outside the repository (tools/dataset/
# assets.ts); a cache that another build filled makes the page build again.
DDRAGON_CACHE ?= $(or $(DRAVINE_DDRAGON_CACHE),$(HOME)/.cache/dravine/ddragon)
export DRAVINE_DDRAGON_CACHE := $(DDRAGON_CACHE)
# Everything the page build reads: its sources, the picture tool and its data, the scripts the
# type check covers, the build settings and the cache's record. Generated pictures and name
# sets and the built page are outputs.
PAGE_INPUTS := $(shell find web -path web/dist -prune -o -path web/public/ddragon -prune -o \
  -path web/i18n/fetched -prune -o -type f -print) $(shell find tools/dataset tools/names -type f) \
  $(shell find tools tests/web bench -name '*.ts' -o -name '*.tsx' 2>/dev/null) \
  package.json tsconfig.json $(wildcard vite.config.ts) $(wildcard $(DDRAGON_CACHE)/*/state.json)
CXX_SOURCES = $(shell find src tests tools bench fuzz -name '*.cpp' -o -name '*.h')

.PHONY: check run test deps deps-run deps-check node page host host-dev dev sim test-host \
  test-display test-e2e test-sim test-overlay test-soak-beside-windows test-web test-contract \
  test-page test-dataset test-asan test-fuzz test-fuzz-beside-tsan tsan-build test-tsan \
  test-crash test-soak soak fuzz windows windows-deps test-windows fuzz-build format format-check \
  lint-web bench bench-host bench-pipeline clean

# One step at a time, also under `make -j`: the steps share build folders, the page and the
# installers, and each one runs its own work in parallel (ninja, ctest, vitest).
.NOTPARALLEL:

# The quick loop: under a minute from a warm tree.
check: format-check lint-web test-host test-web test-contract
	@echo "format, lint and unit tests passed"


run: host
	./$(BUILD)/dravine

test: deps format-check lint-web host test-host test-display test-e2e test-sim test-overlay \
  test-soak-beside-windows test-web test-contract test-page test-dataset test-asan \
  test-fuzz-beside-tsan test-crash test-tsan test-windows
	@echo "all tests passed"

# Within make test, two builds run beside tests that leave processors idle, at the lowest
# priority so that the tests keep their own timing: the Windows build beside the 5-minute soak
# (all waiting), the ThreadSanitizer build beside the fuzz runs (one processor each, in turn).
# $(call beside,BUILD,TEST): both at once; the build's output in build/BUILD.log.
beside = @nice -n 19 $(MAKE) --no-print-directory $(1) >build/$(1).log 2>&1 & build=$$!; \
	$(MAKE) --no-print-directory $(2); tested=$$?; \
	if ! wait $$build; then tail -n 80 build/$(1).log; exit 1; fi; \
	echo "$(1) beside $(2): built (build/$(1).log)"; exit $$tested
test-soak-beside-windows: host-dev page
	$(call beside,windows,test-soak)
test-fuzz-beside-tsan: fuzz-build
	$(call beside,tsan-build,test-fuzz)

# The apt packages by purpose (tools/install-deps.sh), checked again only when the installer
# changed: running needs no Wine, cross-compiler, OCR or browser; every test needs them all.
deps-run: $(STAMPS)/deps-run
deps-check: $(STAMPS)/deps-check
deps: $(STAMPS)/deps
$(STAMPS)/deps-run: tools/install-deps.sh
	./tools/install-deps.sh run
	@mkdir -p $(@D) && touch $@
$(STAMPS)/deps-check: tools/install-deps.sh
	./tools/install-deps.sh check
	@mkdir -p $(@D) && touch $@ $(STAMPS)/deps-run
$(STAMPS)/deps: tools/install-deps.sh
	./tools/install-deps.sh test
	@mkdir -p $(@D) && touch $@ $(STAMPS)/deps-check $(STAMPS)/deps-run

# npm ci only when the lock file changed since the last install.
node: node_modules/.installed
node_modules/.installed: package-lock.json | $(STAMPS)/deps-run
	npm ci --no-audit --no-fund
	touch $@

# Pictures, type check and bundle, only when something the page is built from changed.
page: web/dist/index.html
web/dist/index.html: $(PAGE_INPUTS) node_modules/.installed
	npm run build
	touch $@

# Configures a build folder when it has none or its flags changed; ninja re-runs CMake by
# itself when a CMake file changes.
configure = @if [ ! -f $(1)/build.ninja ] || [ "$$(cat $(1)/.flags 2>/dev/null)" != "$(2)" ]; then \
  cmake -S . -B $(1) -G Ninja $(2) && echo "$(2)" > $(1)/.flags; fi

host: deps-run page
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS))
	cmake --build $(BUILD) -j $(JOBS)

# The development build: trusts our simulators; takes the page from Vite only under `make dev`.
# It builds no tests: they run against the release build.
DEV_FLAGS := -DDRAVINE_DEV=ON -DDRAVINE_TESTS=OFF
host-dev:
	$(MAKE) host BUILD=build/dev CMAKE_FLAGS="$(DEV_FLAGS)"

# The development build with the page from Vite, which reloads it as the sources change. Vite
# and Dravine share a token made for this run: Dravine shows only pages that carry it.
dev: host-dev node
	@export DRAVINE_DEV_TOKEN=$$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n'); \
	./node_modules/.bin/vite & vite=$$!; trap 'kill $$vite' EXIT; \
	for i in $$(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/1420) 2>/dev/null && break; sleep 0.1; done; \
	./build/dev/dravine

# Dravine without League: the League Client simulator plays a ranked game over and over, the
# game simulator plays each game it starts (with a window standing in for the game's), and the
# development build finds both by itself.
sim: host-dev
	./build/dev/lcu-sim --loop & sim=$$!; ./build/dev/game-sim --window & game=$$!; \
	trap 'kill $$sim $$game' EXIT; ./build/dev/dravine

test-host: host
	ctest --test-dir $(BUILD) -L host --output-on-failure -j $(JOBS)

test-display: deps host
	NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
	  ctest --test-dir $(BUILD) -L display --output-on-failure

test-e2e: deps host
	python3 tests/e2e/test_app.py $(BUILD)/dravine $(BUILD)/e2e

# The development build follows the simulator's scenario, as the page shows it.
test-sim: deps host-dev
	python3 tests/e2e/test_sim.py build/dev/dravine build/dev/lcu-sim build/dev/e2e

# The development build with the overlay over a simulated game (port 2999 must be free).
test-overlay: deps host-dev
	python3 tests/e2e/test_overlay.py build/dev/dravine build/dev/game-sim

# The host tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps page
	$(call configure,build/asan,-DCMAKE_BUILD_TYPE=Debug -DDRAVINE_SANITIZE=ON)
	cmake --build build/asan -j $(JOBS) --target host_tests
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build/asan -L host --output-on-failure -j $(JOBS)

# The readers of outside input under libFuzzer (Clang 16, AddressSanitizer and UBSan), built
# from the pure sources alone. `make fuzz FUZZ_SECONDS=600` runs longer; `make test` runs 10 s each.
FUZZ_SECONDS ?= 60
fuzz-build: deps
	$(call configure,build/fuzz,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVINE_FUZZ=ON -DDRAVINE_TESTS=OFF \
	  -DCMAKE_CXX_COMPILER=clang++-16)
	cmake --build build/fuzz -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	./fuzz/run.sh $(FUZZ_SECONDS)

test-fuzz: fuzz-build
	./fuzz/run.sh 10

# The connector's and the bridge's concurrent tests under ThreadSanitizer; only their binary is built.
tsan-build: deps
	$(call configure,build/tsan,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVINE_TSAN=ON)
	cmake --build build/tsan -j $(JOBS) --target tsan_tests

test-tsan: tsan-build
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ctest --test-dir build/tsan -L tsan --output-on-failure -j $(JOBS)

# The development build beside a League Client that drops, stalls, fails, freezes, floods and
# restarts on a new port, for an hour (`make soak`, SOAK_MINUTES to change) or five minutes.
SOAK_MINUTES ?= 60
soak: deps host-dev
	python3 tests/soak/soak.py build/dev/dravine build/dev/soak-client build/dev/soak $(SOAK_MINUTES)

test-soak: deps host-dev
	python3 tests/soak/soak.py build/dev/dravine build/dev/soak-client build/dev/soak-short 5

# SIGKILL during pack cache saves, and a full disk during one.
test-crash: deps host
	python3 tests/crash/test_pack_cache.py $(BUILD)/tests/crash/pack_cache_writer $(BUILD)/crash

test-web: node
	npx vitest run

# What the host's code sends the page, read with the page's declaration (web/shell/protocol.ts),
# and the arguments the page declares, sent through the host's command table.
test-contract: host node
	./$(BUILD)/tests/host_protocol $(BUILD)/protocol
	DRAVINE_HOST_PROTOCOL=$(CURDIR)/$(BUILD)/protocol/host-protocol.json \
	DRAVINE_PAGE_ARGUMENTS=$(CURDIR)/$(BUILD)/protocol/page-arguments.json \
	  npx vitest run --config tests/web/contract/vitest.config.ts
	./$(BUILD)/tests/host_protocol --arguments $(BUILD)/protocol/page-arguments.json

# The built page in Chromium (preview mode); screenshots under build/screens/page/.
test-page: deps page
	npm run test:page

test-dataset: node
	npm run dataset:check

# Every C++ file as the committed .clang-format writes it.
format-check: deps-check
	@clang-format --dry-run --Werror $(CXX_SOURCES) && echo "every C++ file is formatted"

format: deps-check
	clang-format -i $(CXX_SOURCES)

lint-web: node
	npm run lint

# Start-up, memory and CPU of the whole program beside the floor of its stack (a blank web view,
# and the same running React, and Preact), under Xvfb; prints one table and writes build/bench/summary.json.
# It runs the development build: optimized as the release build, it also trusts the simulators
# it is measured with.
bench: deps page
	$(call configure,build/dev,-DCMAKE_BUILD_TYPE=RelWithDebInfo $(DEV_FLAGS))
	cmake --build build/dev -j $(JOBS) --target dravine lcu-sim game-sim floor paint_watch
	npx vite build --config bench/footprint/reactFloor.config.ts
	npx vite build --config bench/footprint/preactFloor.config.ts
	npx vitest bench --run bench/pack.bench.ts --outputJson build/bench/pack-bench.json
	python3 bench/footprint.py build/dev

# The statistics pipeline's figures: normalising stored answers, aggregating 100,000 and
# 1,000,000 matches (about two minutes and 4 GB at most).
bench-pipeline: node
	nice -n 10 npx tsx bench/pipeline/main.ts

# The host's figures: a discovery scan, a session event to bridge://state, an import, and a
# journal of 10,000 games merged, saved and read.
bench-host: deps
	$(call configure,build/bench,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVINE_BENCH=ON -DDRAVINE_TESTS=OFF)
	cmake --build build/bench -j $(JOBS) --target host_bench
	./build/bench/host_bench

# The Windows program, cross-compiled with mingw-w64 against libraries built from Debian's
# sources into a cache outside the clone (DRAVINE_WINDOWS_DEPS), and its installer (NSIS); then
# the tests of both under Wine.
WINDOWS_DEPS ?= $(or $(DRAVINE_WINDOWS_DEPS),$(HOME)/.cache/dravine/windows)
windows-deps: deps
	JOBS=$(JOBS) DRAVINE_WINDOWS_DEPS=$(WINDOWS_DEPS) ./tools/windows/build-deps.sh

windows: windows-deps page
	$(call configure,build/windows,-DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DDRAVINE_WINDOWS_DEPS=$(WINDOWS_DEPS))
	cmake --build build/windows -j $(JOBS)

test-windows: windows
	xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" ./tools/windows/run-tests.sh build/windows

clean:
	rm -rf build web/dist
