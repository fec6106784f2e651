# The two commands a newcomer needs: `make play` and `make test`.
.PHONY: deps configure build play test test-clang test-asan bench fuzz web serve-web test-web clean

JOBS ?= $(shell nproc)
# WERROR=ON treats warnings in the project's own code as errors, as CI does.
WERROR ?= OFF

deps:
	@scripts/install-deps

configure: deps
	cmake --preset release -DTOPPLE_WERROR=$(WERROR)

build: configure
	cmake --build --preset release -j $(JOBS)

# Only the game: the tests and benchmarks wait for `make test` and `make bench`.
play: configure
	cmake --build --preset release -j $(JOBS) --target topple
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

# Each fuzz target for FUZZ_SECONDS (under ASan and UBSan), from the seeds in fuzz/corpus on a
# scratch corpus in build/fuzz; a crash is written to build/fuzz/artifacts and fails the run.
FUZZ_SECONDS ?= 60
FUZZERS = save_file scene input_script ad_settings font texture record_replay sound_file
# Inputs are cut at 64 KiB, except fonts: the real one, the font seed, is 700 KiB.
FUZZ_MAX_LEN = 65536
FUZZ_MAX_LEN_font = 1048576
fuzz: deps
	cmake --preset fuzz -DTOPPLE_WERROR=$(WERROR)
	cmake --build --preset fuzz -j $(JOBS)
	@mkdir -p build/fuzz/artifacts
	@for f in $(FUZZERS); do \
	  maxlen=$(FUZZ_MAX_LEN); [ $$f = font ] && maxlen=$(FUZZ_MAX_LEN_font); \
	  mkdir -p build/fuzz/corpus/$$f && cp -n fuzz/corpus/$$f/* build/fuzz/corpus/$$f/ && \
	  echo "fuzz $$f: $(FUZZ_SECONDS) s" && \
	  build/fuzz/$${f}_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=$$maxlen -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/artifacts/$$f- build/fuzz/corpus/$$f 2>build/fuzz/$$f.log \
	    && grep -E "^(Done|stat::number_of_executed_units)" build/fuzz/$$f.log \
	    || { tail -40 build/fuzz/$$f.log; exit 1; }; \
	done

bench: build
	build/release/topple_bench

# The game for a browser, in build/web (docs/web.md); its packages install only for these targets.
# Debian's emcc needs its own node modules on the path.
WEB_ENV = NODE_PATH=/usr/share/nodejs
PORT ?= 8080

web:
	@scripts/install-deps web
	$(WEB_ENV) emcmake cmake -S web -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOPPLE_WERROR=$(WERROR) >/dev/null
	$(WEB_ENV) cmake --build build/web-cmake -j $(JOBS)

serve-web: web
	node web/serve.mjs build/web $(PORT)

test-web: web
	cd web && node --no-experimental-fetch --test test/*.test.mjs

clean:
	rm -rf build
