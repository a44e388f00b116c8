# Thin wrapper over CMake: `make` builds build/tasto, `make run` starts it in a prepared
# working directory, `make test` runs the whole suite.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build run test install bench clean

all: build

$(BUILD)/CMakeCache.txt:
	@tools/ensure-deps.sh build
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tasto

# The run directory gets a fresh password file without a password the first time only,
# so a password set from the menu holds for the next `make run`.
run: build
	@mkdir -p $(BUILD)/run
	@[ -f $(BUILD)/run/lozinka.dat ] || (cd $(BUILD)/run && ../tasto --init)
	cd $(BUILD)/run && ../tasto

test:
	@tools/ensure-deps.sh test
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The program looks for its texts where it is installed, so the prefix is configured in.
install:
	@tools/ensure-deps.sh build
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target tasto
	cmake --install $(BUILD)

# TASTO side by side with gtypist and a floor program, read through libvterm (a test
# package); `make bench BENCH_ROUNDS=9` for steadier medians.
BENCH_ROUNDS ?= 5
bench:
	@tools/ensure-deps.sh bench
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target tasto side_by_side
	$(BUILD)/bench/side_by_side --rounds $(BENCH_ROUNDS)

clean:
	rm -rf $(BUILD)
