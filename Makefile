# The two commands a newcomer types: `make run` and `make test`.
# Both install missing build dependencies first (Debian packages).

PRESET ?= debug
BUILD  := build/$(PRESET)
SUDO   := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# Debian packages the build, the tests and the benchmarks need; one list for all.
DEPS := g++ cmake ninja-build pkg-config \
        libgtest-dev libgmock-dev libbenchmark-dev \
        qt6-base-dev libgl-dev fonts-liberation
# Printing: the PDF read-back tests (pdftotext, pdfinfo) and their font, and the
# enscript | ps2pdf pipeline that bench/print_compare.sh measures against.
DEPS += poppler-utils fonts-dejavu-core enscript ghostscript
# Installing: the menu entry's and the metadata's validators, and the display and
# key presses that the run of the installed program needs.
DEPS += desktop-file-utils appstream xvfb xdotool
# Screen readers: the accessibility bus and its Python client that read the
# running program, a private session bus, a window manager to hand out the
# focus, and Orca, whose speech is checked.
DEPS += at-spi2-core gir1.2-atspi-2.0 python3-gi dbus-daemon openbox procps orca

.PHONY: all deps configure build run test bench package format clean

all: build

deps:
	@if command -v dpkg-query >/dev/null 2>&1; then \
	  missing=$$(for p in $(DEPS); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	  if [ -n "$$missing" ]; then \
	    echo "Installing:" $$missing; \
	    $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  fi; \
	fi

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

run: build
	$(BUILD)/app/quorvane

test: build
	ctest --preset $(PRESET) -j$$(nproc)

bench:
	$(MAKE) build PRESET=release
	build/release/bench/quorvane-bench

# The Debian package, from the release build: build/release/quorvane_<version>_<arch>.deb.
# dpkg-dev's dpkg-shlibdeps works out the package's library dependencies.
package:
	$(MAKE) deps DEPS=dpkg-dev
	$(MAKE) build PRESET=release
	cd build/release && cpack

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
