# Thin wrapper around CMake.
#   make run    build the game (Release) and start it; make game only builds it
#   make test   build the game and its tests with warnings as errors, run every test through CTest
#   make bench  build and run the benchmarks
#   make asan   the unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer,
#               then make fuzz
#   make fuzz   the saved game's reader, then the hall of fame's, under clang's libFuzzer for
#               FUZZ_SECONDS (60) each
#   make install   the game, its manual page and documents under PREFIX (default /usr/local),
#                  staged under DESTDIR when it is given
#   make package   build/bourse_<version>_<arch>.deb, the Debian package
# Each first makes sure the Debian packages it needs are there (packaging/debian-packages, by
# group), installing what is missing; PACKAGES=skip leaves them unchecked.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: run game test bench asan fuzz install package installable clean

ifeq ($(PACKAGES),skip)
need = @:
else
need = @bash packaging/need-packages.sh
endif

run: game
	./build/bourse

game:
	$(need) build
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build --target bourse bourse-docs -j $(JOBS)

test:
	$(need) build tests
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBOURSE_TESTS=ON -DBOURSE_WERROR=ON -DBOURSE_E2E=ON >/dev/null
	cmake --build build -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)

asan:
	$(need) build tests
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOURSE_TESTS=ON -DBOURSE_WERROR=ON -DBOURSE_SANITIZE=ON -DBOURSE_E2E=OFF >/dev/null
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)
	$(MAKE) fuzz

# The saved game's reader under clang's libFuzzer for FUZZ_SECONDS, from the real saves in
# tests/play/data/corpus (new finds go to build-fuzz/corpus), then the hall of fame's, from the
# halls in tests/play/data/hall-corpus (new finds in build-fuzz/hall-corpus).  Without clang
# (PACKAGES=skip, or a system without apt) it says so.
FUZZ_SECONDS ?= 60
fuzz:
	$(need) build fuzz
	@if command -v clang++ >/dev/null 2>&1; then \
	  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOURSE_FUZZ=ON >/dev/null && \
	  cmake --build build-fuzz -j $(JOBS) --target save_fuzzer hall_fuzzer && \
	  mkdir -p build-fuzz/corpus build-fuzz/hall-corpus && \
	  build-fuzz/save_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 -print_final_stats=1 \
	    build-fuzz/corpus tests/play/data/corpus && \
	  build-fuzz/hall_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 -print_final_stats=1 \
	    build-fuzz/hall-corpus tests/play/data/hall-corpus; \
	else echo "fuzz: clang++ with libFuzzer is not installed, the readers' fuzzers did not run"; fi

bench:
	$(need) build tests bench
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBOURSE_TESTS=ON -DBOURSE_BENCH=ON >/dev/null
	cmake --build build -j $(JOBS)
	set -e; for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# install and package use the build folder as it is (configuring it only when it does not exist
# yet), so that `sudo make install` after `make game` leaves no file of root's in build/.  Under
# umask 022 the folders they make are 0755 whatever the caller's umask.
install: installable
	umask 022 && DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

package: installable
	$(need) package
	cd build && umask 022 && cpack -G DEB

installable:
	$(need) build
	[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build --target bourse bourse-docs -j $(JOBS)

clean:
	rm -rf build build-asan build-fuzz
