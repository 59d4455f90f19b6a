# Nitroway: `make play` plays the game, `make test` runs every test.
# Both install what is missing first (tools/install-deps.sh).
JOBS ?= $(shell nproc)
PRESET ?= release
BIN := build/$(PRESET)/nitroway

.PHONY: deps configure build play test test-debug web-check bench clean

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	@bash tools/play.sh $(BIN)

# The window and renderer tests need a display: give them a virtual one when
# xvfb-run is there (they skip themselves without one).
XVFB := $(shell command -v xvfb-run >/dev/null 2>&1 && echo 'xvfb-run -a -s "-screen 0 1280x720x24"')

test: build
	@$(XVFB) ctest --preset $(PRESET) -j $(JOBS)
	@$(MAKE) --no-print-directory test-debug
	@if command -v em++ >/dev/null 2>&1; then $(MAKE) --no-print-directory web-check; else echo "web-check skipped: emscripten not installed"; fi

# Sanitizer reports go to files (see CMakeLists.txt), so one from a game a
# test started fails the run as well as one from a test itself.
test-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)
	@rm -rf build/debug/sanitizer-reports && mkdir -p build/debug/sanitizer-reports
	@status=0; ctest --preset debug -j $(JOBS) || status=$$?; \
	  bash tools/sanitizer-reports.sh build/debug/sanitizer-reports || status=1; exit $$status

web-check: deps
	@bash tools/web-check.sh

bench: build
	@build/$(PRESET)/nitroway_bench

clean:
	rm -rf build
