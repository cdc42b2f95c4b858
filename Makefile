# Calvetra: the two commands.
#   make run   installs what is missing, builds the program, installs it into
#              CALVETRA_HOME and starts it there
#   make test  installs what is missing, builds everything and runs the whole
#              test suite
#   make install builds the program, its camera module and the manual and
#              puts them into CALVETRA_HOME (default ~/Calvetra), the program
#              folder that holds the collection, with a menu entry and icon
#   make bench builds and runs the benchmark (1, 1,000 and 100,000 cards)
#   make fuzz  builds the fuzz targets with clang and runs each for FUZZ_SECONDS
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
FUZZ_SEED ?=
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
BENCH_FLAGS ?=
# The user's program folder: the program and the whole collection. It is never
# inside a build folder, so a rebuild or "make clean" leaves it alone.
CALVETRA_HOME ?= $(HOME)/Calvetra

.PHONY: run test bench build configure deps install sanitize-test fuzz clean

# $(call configure,FOLDER,CMAKE ARGUMENTS): CMake runs on a build folder that
# has none yet, or when BUILD_TYPE or CMAKE_FLAGS are named and differ from
# its last configuration here. Otherwise the build itself sees a changed
# CMakeLists.txt, and a command with nothing to do starts at once.
named_settings := $(filter command environment,$(origin BUILD_TYPE) $(origin CMAKE_FLAGS))
define configure
@set -- $(2); line="$$*"; \
	if [ ! -f '$(1)/build.ninja' ] || \
	  { [ -n '$(named_settings)' ] && [ "$$(cat '$(1)/.make-configured' 2>/dev/null)" != "$$line" ]; }; then \
	  echo cmake -S . -B '$(1)' -G Ninja "$$@"; \
	  cmake -S . -B '$(1)' -G Ninja "$$@" && printf '%s\n' "$$line" >'$(1)/.make-configured'; \
	fi
endef

deps:
	@bash scripts/install-deps.sh

configure: deps
	$(call configure,$(BUILD_DIR),-DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS))

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what the program folder holds: no test, no benchmark.
install: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target calvetra_program_folder
	bash scripts/install-program.sh "$(BUILD_DIR)" "$(CALVETRA_HOME)"

# The display is looked for first: without one, nothing is built. The
# program shows its windows on X; a Wayland desktop provides X through
# XWayland, which sets DISPLAY.
run:
	@if [ -z "$$DISPLAY" ]; then \
	  echo "Calvetra is a desktop program and needs an X display (on a Wayland desktop, XWayland), but none is available here (DISPLAY is not set)."; \
	  echo "To run it on a virtual display:  xvfb-run -a -s '-screen 0 1600x1000x24' '$(CALVETRA_HOME)/calvetra'"; \
	  echo "(once 'make install' has put it there)"; \
	  exit 1; \
	fi
	@$(MAKE) --no-print-directory install
	"$(CALVETRA_HOME)/calvetra"

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The benchmark; BENCH_FLAGS passes options, e.g. BENCH_FLAGS="--sizes 1,1000 --quick".
bench: build
	$(BUILD_DIR)/bench/calvetra-bench $(BENCH_FLAGS)

# The same suite built with the address and undefined-behaviour sanitizers.
# The benchmark is not run there, so it is not built.
sanitize-test: deps
	$(call configure,$(ASAN_DIR),-DCMAKE_BUILD_TYPE=Debug -DCALVETRA_SANITIZE=ON -DCALVETRA_BENCH=OFF $(CMAKE_FLAGS))
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets, in a build folder of their own (clang, libFuzzer and the
# sanitizers), each run for FUZZ_SECONDS after replaying its kept regression
# inputs; FUZZ_TARGETS="ini cp1252" runs only those, FUZZ_SEED=1 repeats a
# run's inputs. Fails on any finding.
fuzz:
	@bash scripts/install-deps.sh fuzz
	$(call configure,$(FUZZ_DIR),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCALVETRA_FUZZ=ON $(CMAKE_FLAGS))
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	FUZZ_SEED=$(FUZZ_SEED) bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Build folders only: the program folder in CALVETRA_HOME is never touched.
clean:
	rm -rf -- "$(BUILD_DIR)" "$(ASAN_DIR)" "$(FUZZ_DIR)"
