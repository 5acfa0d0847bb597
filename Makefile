# Thin wrapper around CMake.
#   make run    build the game (Release) and start it
#   make test   build the game and its tests with warnings as errors, run every test through CTest
#   make bench  build and run the benchmarks
#   make asan   the unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run game test bench asan clean

run: game
	./build/bourse

game:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build --target bourse -j $(JOBS)

test:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBOURSE_TESTS=ON -DBOURSE_WERROR=ON -DBOURSE_E2E=ON >/dev/null
	cmake --build build -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)

asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOURSE_TESTS=ON -DBOURSE_WERROR=ON -DBOURSE_SANITIZE=ON -DBOURSE_E2E=OFF >/dev/null
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBOURSE_TESTS=ON -DBOURSE_BENCH=ON >/dev/null
	cmake --build build -j $(JOBS)
	set -e; for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build build-asan
