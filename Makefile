# make run           set up, build (optimised), start the fixture back end and the application
# make test          set up, build with sanitizers, run every test
# make test-release  set up, build the optimised (shipped) configuration, run every test against it
# make bench         build optimised benchmarks and run them
# make fuzz          build the fuzz targets with clang/libFuzzer and run each for a bounded time
# make update-references   rewrite the snapshot reference images that no longer match (after an
#                    intended change to what the screens show); review them with git diff before committing

JOBS        ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR    := build/test
FUZZ_DIR    := build/fuzz
FUZZ_SECONDS ?= 60
# Every sanitizer report stops the target, so undefined behaviour counts as a crash.
FUZZ_SANITIZE := -fsanitize=address,undefined -fno-sanitize-recover=all
BACKEND_PORT ?= 8765
SANDBOX     ?= $(HOME)/.local/share/zemvale
DEVICE      ?= phone

.PHONY: setup release-configure build run test test-release update-references bench fuzz clean

setup:
	@./tools/setup.sh

# One optimised folder for run, bench and test-release: the shipped code (static dependencies, no
# test-only checks) with the tests and benchmarks beside it; each target builds only what it needs.
RELEASE_OPTIONS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_TESTS=ON -DZV_BENCH=ON -DZV_STATIC_DEPS=ON -DZV_CHECKED=OFF

# Configures the folder, again when it was configured with other options (an older checkout).
release-configure: setup
	@if [ ! -f $(RELEASE_DIR)/build.ninja ] || ! grep -qx 'ZV_TESTS:BOOL=ON' $(RELEASE_DIR)/CMakeCache.txt || \
	    ! grep -qx 'ZV_CHECKED:BOOL=OFF' $(RELEASE_DIR)/CMakeCache.txt; then \
	  echo cmake -S . -B $(RELEASE_DIR) -G Ninja $(RELEASE_OPTIONS); \
	  cmake -S . -B $(RELEASE_DIR) -G Ninja $(RELEASE_OPTIONS); \
	fi

build: release-configure
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target zemvale zemvale-backend

run: build
	@./tools/run.sh $(RELEASE_DIR) $(BACKEND_PORT) "$(SANDBOX)" $(DEVICE)

$(TEST_DIR)/build.ninja: | setup
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_TESTS=ON

test: setup $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

update-references: setup $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ZV_UPDATE_REFERENCES=1 ctest --output-on-failure -j $(JOBS)
	@git status --short -- 'tests/*reference*'

test-release: release-configure
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	cd $(RELEASE_DIR) && ctest --output-on-failure -j $(JOBS)

bench: release-configure
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target benchmarks
	@./tools/bench.sh $(RELEASE_DIR)

fuzz: setup
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_FUZZ=ON -DZV_TESTS=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_C_FLAGS="$(FUZZ_SANITIZE)" -DCMAKE_CXX_FLAGS="$(FUZZ_SANITIZE)"
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@./tools/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build
