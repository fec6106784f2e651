# The two commands a newcomer needs: `make play` and `make test`.
.PHONY: deps build play test test-clang test-asan bench clean

JOBS ?= $(shell nproc)
# WERROR=ON treats warnings in the project's own code as errors, as CI does.
WERROR ?= OFF

deps:
	@scripts/install-deps

build: deps
	cmake --preset release -DTOPPLE_WERROR=$(WERROR)
	cmake --build --preset release -j $(JOBS)

play: build
	build/release/topple play

test: build
	ctest --preset release

test-clang: deps
	cmake --preset clang -DTOPPLE_WERROR=$(WERROR)
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang

test-asan: deps
	cmake --preset asan -DTOPPLE_WERROR=$(WERROR)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: build
	build/release/topple_bench

clean:
	rm -rf build
