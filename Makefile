# The two set-up commands: `make run` builds the program and its support files in build/ and
# starts the editor, `make test` builds everything and runs every test through CTest.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory
CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

.PHONY: all build program run test bench clean

all: build

# The program alone: no test framework needed.
program:
	@$(CONFIGURE) -DYORLA_TESTS=OFF >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target yorla

# Everything, the tests included (GoogleTest is required).
build:
	@$(CONFIGURE) -DYORLA_TESTS=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: program
	./$(BUILD_DIR)/yorla $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -LE fuzz

bench: build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks

clean:
	rm -rf $(BUILD_DIR)
