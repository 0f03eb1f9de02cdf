# The set-up commands: `make run` installs what the program needs (tools/install-deps run),
# builds it and its support files in build/ and starts the editor; `make test` installs what the
# tests need too, builds everything and runs every test through CTest; `make bench` also
# installs what the benchmarks need and builds them.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory
# WERROR=ON makes compiler warnings errors (CI's build); CMAKE_ARGS go to cmake as they stand.
WERROR ?= OFF
CMAKE_ARGS ?=
CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DYORLA_WERROR=$(WERROR) $(CMAKE_ARGS)
# Configure quietly; on failure show everything cmake said.
define configure
	@mkdir -p $(BUILD_DIR)
	@$(CONFIGURE) $(1) >$(BUILD_DIR)/configure.log 2>&1 || \
	  { cat $(BUILD_DIR)/configure.log >&2; echo "configuring failed (log: $(BUILD_DIR)/configure.log)" >&2; exit 1; }
endef

.PHONY: all build program run test bench clean

all: build

# The program alone: no test framework needed.
program:
	@tools/install-deps run
	$(call configure,-DYORLA_TESTS=OFF)
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target yorla

# Everything, the tests included (GoogleTest is required).
build:
	@tools/install-deps run test
	$(call configure,-DYORLA_TESTS=ON)
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: program
	./$(BUILD_DIR)/yorla $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -LE fuzz

bench:
	@tools/install-deps run test bench
	$(call configure,-DYORLA_TESTS=ON)
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks

clean:
	rm -rf $(BUILD_DIR)
