# Shortcuts for the scripts in scripts/.
.PHONY: run test test-asan build bench install clean

run:
	bash scripts/run.sh

test:
	bash scripts/test.sh

test-asan:
	DV_SANITIZE=1 bash scripts/test.sh

build:
	bash scripts/build.sh

bench: build
	bash bench/run-all.sh

install: build
	cmake --install build

clean:
	rm -rf build build-asan
