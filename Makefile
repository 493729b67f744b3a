# Thin layer over CMake. `make demo` and `make check` do all the set-up.
BUILD        ?= build
RELEASE      := $(BUILD)/release
CHECK        := $(BUILD)/check
FUZZ         := $(BUILD)/fuzz
BENCH        := $(BUILD)/bench
PACKAGE      := $(BUILD)/package
JOBS         ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE        ?= cmake
CTEST        ?= ctest
FUZZ_SECONDS ?= 60
PREFIX       ?= /usr/local
# Warnings are errors in every tree that make builds, so that make, make
# check and make lint share one release tree; WERROR=OFF for other compilers.
WERROR       ?= ON
# Every tests/fuzz/NAME_fuzz.cpp is a fuzz target, here as in its CMake list.
FUZZ_TARGETS := $(basename $(notdir $(wildcard tests/fuzz/*_fuzz.cpp)))
ROOMS        := textscan platform lib program display nodelist output lumo pinta kelvra-update \
                kelvra-binkd kelvra-history
SOURCES      := $(shell find $(ROOMS) -name '*.cpp')
FORMATTED    := $(shell find $(ROOMS) tests bench -name '*.cpp' -o -name '*.h')

.PHONY: all deps build demo check check-deps install package fuzz fuzz-build lint bench clean

all: build

# Installs the packages that every target needs (as root).
deps:
	.ci/deps all

# Tests are configured in the release tree once make check has built them.
build:
	.ci/deps build
	$(CMAKE) -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DKELVRA_WERROR=$(WERROR)
	$(CMAKE) --build $(RELEASE) -j $(JOBS)

# Lists a net of the bundled example nodelist, raw and as a table, looks up
# one node with and without its country and a point of the example
# pointlist, checks its CRC, writes the binkd node lines of its binkp
# systems and takes it into a history store (in the build tree) and counts
# its entries.
demo: build
	cd examples && ../$(RELEASE)/bin/lumo 2:240
	cd examples && ../$(RELEASE)/bin/lumo 2:24
	cd examples && ../$(RELEASE)/bin/lumo -f 2:240
	cd examples && ../$(RELEASE)/bin/lumo -f 1:102
	cd examples && ../$(RELEASE)/bin/pinta 2:250/2
	cd examples && ../$(RELEASE)/bin/pinta -c 1:102/101
	cd examples && ../$(RELEASE)/bin/pinta -p points.lst 2:240/5.1
	cd examples && ../$(RELEASE)/bin/kelvra-update -c
	cd examples && ../$(RELEASE)/bin/kelvra-binkd
	rm -f $(RELEASE)/demo-history.sqlite*
	cd examples && ../$(RELEASE)/bin/kelvra-history add -d ../$(RELEASE)/demo-history.sqlite
	cd examples && ../$(RELEASE)/bin/kelvra-history stats -d ../$(RELEASE)/demo-history.sqlite

# Every test, against a sanitizer build (AddressSanitizer and
# UndefinedBehaviorSanitizer) and against the release build, then a short run
# of every fuzz target; warnings are errors. The last lines count each suite
# and the whole run.
check: fuzz-build
	$(CMAKE) -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DKELVRA_WERROR=$(WERROR) \
	    -DKELVRA_TESTS=ON
	$(CMAKE) --build $(RELEASE) -j $(JOBS)
	$(CMAKE) -S . -B $(CHECK) -DCMAKE_BUILD_TYPE=Debug -DKELVRA_SANITIZE=ON \
	    -DKELVRA_WERROR=$(WERROR) -DKELVRA_TESTS=ON
	$(CMAKE) --build $(CHECK) -j $(JOBS)
	tests/run_suites.sh $(JOBS) "sanitizer build=$(CHECK)" "release build=$(RELEASE)" \
	    "fuzz smoke=$(FUZZ)"

# PREFIX and DESTDIR as usual: make install DESTDIR=/tmp/stage PREFIX=/usr
install: build
	DESTDIR=$(DESTDIR) $(CMAKE) --install $(RELEASE) --prefix $(PREFIX)

# The Debian packages in $(PACKAGE), built for /usr without a run path, with
# their dependencies from dpkg-shlibdeps; lintian checks them when it is
# installed.
package:
	.ci/deps package
	$(CMAKE) -S . -B $(PACKAGE) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	    -DKELVRA_PACKAGE=ON -DKELVRA_TESTS=OFF
	$(CMAKE) --build $(PACKAGE) -j $(JOBS)
	cd $(PACKAGE) && cpack -G DEB
	@if command -v lintian >/dev/null 2>&1; then \
	    lintian --fail-on error,warning \
	        $(PACKAGE)/*.deb && echo "lintian: no error, no warning"; \
	else echo "lintian is not installed: the packages are not checked"; fi

check-deps:
	.ci/deps check

fuzz-build: check-deps
	$(CMAKE) -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DKELVRA_FUZZ=ON -DKELVRA_WERROR=$(WERROR)
	$(CMAKE) --build $(FUZZ) -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS, growing a corpus in $(FUZZ)/corpus.
fuzz: fuzz-build
	@failed=0; for target in $(FUZZ_TARGETS); do \
	    tests/fuzz/run_fuzz.sh $(FUZZ)/bin/$$target tests/fuzz/corpus/$$target \
	        $(FUZZ_SECONDS) $(FUZZ)/corpus/$$target || failed=1; \
	done; exit $$failed

# Findings only: clang-tidy's count of the warnings it left out is dropped;
# then no write to standard output or error may go around the terminal
# writer.
lint: build
	.ci/deps lint
	tests/quiet_tidy.sh -p $(RELEASE) --quiet $(SOURCES)
	cppcheck --quiet --enable=warning,performance,portability --std=c++17 \
	    --error-exitcode=1 --inline-suppr $(addprefix -I ,$(ROOMS)) $(ROOMS)
	clang-format --dry-run --Werror $(FORMATTED)
	tests/check_streams.sh .

# Times the programs on generated nodelists of 1, 10 and 100 MB beside wc and
# grep, then runs the micro-benchmarks; the table goes to bench/results.md.
bench:
	.ci/deps bench
	$(CMAKE) -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release -DKELVRA_BENCH=ON -DKELVRA_TESTS=OFF
	$(CMAKE) --build $(BENCH) -j $(JOBS)
	bench/run_bench.sh $(BENCH) bench/results.md
	$(BENCH)/bin/micro_bench

clean:
	rm -rf $(BUILD)
