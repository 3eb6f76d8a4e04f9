# Two entry points: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_TIMEOUT ?= 600
# Tests spend most of their time waiting on their servers: run twice as many as there are cores.
CTEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
# Extra CMake options of a new build folder, e.g. CMAKE_ARGS=-DTM_DEBUG_INFO=lines
CMAKE_ARGS ?=
# Tests left out (a CTest regular expression), e.g. CTEST_EXCLUDE=^php_
CTEST_EXCLUDE ?=

.PHONY: run test deps test-deps configure build clean

deps:
	@bash scripts/install-deps.sh build

test-deps:
	@bash scripts/install-deps.sh build test

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

configure: $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps
	@$(MAKE) --no-print-directory build
	$(BUILD_DIR)/src/Application/tessaline-market

test: test-deps
	@$(MAKE) --no-print-directory build
	@rm -rf $(BUILD_DIR)/sanitizer-reports/*
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(CTEST_JOBS) --timeout $(CTEST_TIMEOUT) $(if $(CTEST_EXCLUDE),-E '$(CTEST_EXCLUDE)') \
	    --output-junit $(abspath $(BUILD_DIR))/test-results.xml \
	    --test-output-size-passed 100000000 --test-output-size-failed 10000000; \
	    status=$$?; python3 $(CURDIR)/scripts/test-summary.py $(abspath $(BUILD_DIR))/test-results.xml \
	        $(abspath $(BUILD_DIR))/sanitizer-reports || status=1; exit $$status

clean:
	rm -rf $(BUILD_DIR)
