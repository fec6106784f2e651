# The two commands a newcomer needs: `make play` and `make test`.
.PHONY: deps build play test test-asan bench clean

JOBS ?= $(shell nproc)

deps:
	@scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	build/release/topple play

test: build
	ctest --preset release

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: build
	build/release/topple_bench

clean:
	rm -rf build
