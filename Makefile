# Thin wrapper over CMake: `make` builds build/tasto, `make run` starts it in a prepared
# working directory, `make test` runs the whole suite.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# Each step says what it does in a line: no line for every directory make enters, only
# warnings and errors from configuring.
MAKEFLAGS += --no-print-directory
CONFIGURE = cmake -S . -B $(BUILD) --log-level=NOTICE $(CMAKE_FLAGS)

.PHONY: all build run test install uninstall bench clean web web-run test-web bench-web

all: build

$(BUILD)/CMakeCache.txt:
	@tools/ensure-deps.sh build
	@$(CONFIGURE)

build: $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j $(JOBS) --target tasto

# The run directory gets a fresh password file without a password the first time only,
# so a password set from the menu holds for the next `make run`.
run: build
	@mkdir -p $(BUILD)/run
	@[ -f $(BUILD)/run/lozinka.dat ] || (cd $(BUILD)/run && ../tasto --init)
	@cd $(BUILD)/run && ../tasto

test:
	@tools/ensure-deps.sh test
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS)
	@tools/run-suite.sh $(BUILD) -j $(JOBS)

# The installed program finds its texts from where it is, so the prefix is given to the
# install alone and the build that `make run` and `make test` use stays as it is.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)
	@echo "Installed $(PREFIX)/bin/tasto, its journal's program in $(PREFIX)/libexec/tasto," \
		"its practice texts in $(PREFIX)/share/tasto/texts, its manual page and its desktop" \
		"menu entry"

# Removes exactly what the last `make install` from this build put in place.
uninstall:
	@cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P cmake/scripts/uninstall.cmake

# TASTO side by side with gtypist and a floor program, read through libvterm (a test
# package); `make bench BENCH_ROUNDS=9` for steadier medians.
BENCH_ROUNDS ?= 5
bench:
	@tools/ensure-deps.sh bench
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target tasto side_by_side journal_benchmark
	@$(BUILD)/bench/side_by_side --rounds $(BENCH_ROUNDS)
	@cd $(BUILD) && bench/journal/journal_benchmark

clean:
	rm -rf $(BUILD) $(WEB_BUILD)

# The browser edition: `make web` builds the site into build-web/site/ with emscripten,
# `make web-run` serves it on this machine, `make test-web` drives it in headless chromium.
# Emscripten's link step runs node, which finds Debian's acorn only through NODE_PATH.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
WEB_ENV = NODE_PATH=/usr/share/nodejs

web:
	@tools/ensure-deps.sh web
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) --log-level=NOTICE -DCMAKE_BUILD_TYPE=Release \
		-DTASTO_TESTS=OFF >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target site

web-run: web
	@node tools/serve-site.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The page's journal is read back by the terminal program, which the tests build too.
test-web: web build
	@TASTO_SITE=$(WEB_BUILD)/site TASTO_ARTIFACTS=$(WEB_BUILD)/test-artifacts \
		TASTO_PROGRAM=$(BUILD)/tasto node --test tests/web/

bench-web: web
	@TASTO_SITE=$(WEB_BUILD)/site node bench/web/site_bench.mjs
