# Thin layer over CMake. `make demo` and `make check` do all the set-up.
BUILD      ?= build
RELEASE    := $(BUILD)/release
CHECK      := $(BUILD)/check
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE      ?= cmake
CTEST      ?= ctest

.PHONY: all build demo check clean

all: build

build:
	$(CMAKE) -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build $(RELEASE) -j $(JOBS)

# Lists a net of the bundled example nodelist, raw and as a table, and looks
# up one node with and without its country.
demo: build
	cd examples && ../$(RELEASE)/bin/lumo 2:240
	cd examples && ../$(RELEASE)/bin/lumo -f 1:102
	cd examples && ../$(RELEASE)/bin/pinta 2:250/2
	cd examples && ../$(RELEASE)/bin/pinta -c 1:102/101

# Every test, against a sanitizer build (AddressSanitizer and
# UndefinedBehaviorSanitizer) and against the release build.
check: build
	$(CMAKE) -S . -B $(CHECK) -DCMAKE_BUILD_TYPE=Debug -DKELVRA_SANITIZE=ON
	$(CMAKE) --build $(CHECK) -j $(JOBS)
	cd $(CHECK) && $(CTEST) --output-on-failure -j $(JOBS)
	cd $(RELEASE) && $(CTEST) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
