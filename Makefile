# Nitroway: `make play` plays the game, `make test` runs every test.
# Both install what is missing first (tools/install-deps.sh).
JOBS ?= $(shell nproc)
PRESET ?= release
BIN := build/$(PRESET)/nitroway

.PHONY: deps configure build play check test test-debug web-check bench classes-doc mutants fuzz bench-check soak clean web serve-web test-browser install package test-package bench-web

deps:
	@bash tools/install-deps.sh

# NW_WERROR=1 (CI) turns compiler warnings into errors in every build.
CMAKE_OPTIONS := -DNW_WERROR=$(if $(filter 1,$(NW_WERROR)),ON,OFF)

configure: deps
	@cmake --preset $(PRESET) $(CMAKE_OPTIONS) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	@bash tools/play.sh $(BIN)

# The tracked tree itself: no paths that differ only in case, every C++ file
# formatted (tools/check-tree.sh).
check: deps
	@bash tools/check-tree.sh

# The window and renderer tests need a display: tools/with-display.sh gives
# them a virtual one, deciding when they run whether xvfb-run is there.
test: check build
	@bash tools/with-display.sh ctest --preset $(PRESET) -j $(JOBS)
	@$(MAKE) --no-print-directory test-debug
	@if command -v em++ >/dev/null 2>&1; then $(MAKE) --no-print-directory web-check; else echo "web-check skipped: emscripten not installed"; fi
	@bash tools/browser-test.sh
	@bash tools/package-test.sh

# Sanitizer reports go to files (see CMakeLists.txt), so one from a game a
# test started fails the run as well as one from a test itself.
# The debug preset builds with clang 14; a build directory another compiler
# configured is started afresh.
test-debug: deps
	@if [ -f build/debug/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-14$$' build/debug/CMakeCache.txt; then \
	  rm -rf build/debug; fi
	@cmake --preset debug $(CMAKE_OPTIONS) >/dev/null
	@cmake --build --preset debug -j $(JOBS)
	@rm -rf build/debug/sanitizer-reports && mkdir -p build/debug/sanitizer-reports
	@status=0; bash tools/with-display.sh ctest --preset debug -j $(JOBS) || status=$$?; \
	  bash tools/sanitizer-reports.sh build/debug/sanitizer-reports || status=1; exit $$status

web-check: deps
	@bash tools/web-check.sh

# Strength of the tests: every fault in tools/mutants/table.tsv must be caught
# (not part of `make test`; it rebuilds and runs the suite once per mutant).
mutants: deps
	@JOBS=$(JOBS) bash tools/mutants/run.sh

# libFuzzer targets (clang 15), FUZZ_SECONDS each (default 60).
fuzz: deps
	@JOBS=$(JOBS) bash tools/fuzz.sh

# The browser build: build/web/dist/ holds index.html, nitroway.js and
# nitroway.wasm. `make serve-web` serves it on 127.0.0.1:8000; HOST=0.0.0.0
# lets a phone on the same network play (README: "Playing in a phone's browser").
HOST ?= 127.0.0.1
PORT ?= 8000
web:
	@NW_WITH_EMSCRIPTEN=1 bash tools/install-deps.sh
	@NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)
	@bash tools/web-size.sh build/web/dist

serve-web: web
	@echo "serving build/web/dist on http://$(HOST):$(PORT)/ (Ctrl+C stops)"
	@python3 -m http.server --bind $(HOST) --directory build/web/dist $(PORT)

test-browser:
	@bash tools/browser-test.sh

# Desktop distribution: `make install` (PREFIX, default /usr/local; DESTDIR
# for staging) and `make package` (a .deb under build/release/).
PREFIX ?= /usr/local
install: build
	@cmake --install build/$(PRESET) --prefix "$(PREFIX)"

package: build
	@cd build/$(PRESET) && cpack -G DEB >/dev/null && ls -1 $(CURDIR)/build/$(PRESET)/*.deb

test-package: package
	@bash tools/package-test.sh

# Rewrites docs/classes.md after classes were added, moved or removed.
classes-doc: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target nitroway_classes_doc
	@build/$(PRESET)/nitroway_classes_doc .

# The soak gate: 50 rides of the whole flow on the sanitizer build, zero
# reports, resident memory after the last ride within 10 % of the first.
# (A small quarantine keeps the sanitizer's own memory out of the figure.)
SOAK_RIDES ?= 50
soak: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS) --target nitroway_soak
	@rm -rf build/debug/soak-reports && mkdir -p build/debug/soak-reports
	@status=0; ALSOFT_DRIVERS=null \
	  ASAN_OPTIONS=log_path=$(CURDIR)/build/debug/soak-reports/asan:detect_leaks=1:quarantine_size_mb=16 \
	  UBSAN_OPTIONS=log_path=$(CURDIR)/build/debug/soak-reports/ubsan:print_stacktrace=1:halt_on_error=1 \
	  build/debug/nitroway_soak $(SOAK_RIDES) || status=$$?; \
	  bash tools/sanitizer-reports.sh build/debug/soak-reports || status=1; exit $$status

# The benchmark figures with goals (docs/performance.md), non-zero on a miss.
bench-check: build
	@bash tools/bench-check.sh build/$(PRESET)/nitroway_bench

bench: build
	@build/$(PRESET)/nitroway_bench

# The web build's median frame time over the desktop build's, same ride (a figure).
bench-web:
	@bash tools/bench-web.sh

clean:
	rm -rf build
