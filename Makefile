# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan

.PHONY: run test sanitize tsan deps configure build bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The sample report, with or without a display, then the sample batch.
run: build
	@cd $(BUILD) && ./app/Quorvel --run-sample
	@bash scripts/run-sample-batch.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in a
# tree of its own; any finding, leaks included, fails its test. (The
# test programs suppress fontconfig's one-off blocks themselves.)
sanitize: deps
	@test -f $(SANITIZE_BUILD)/build.ninja || cmake -S . -B $(SANITIZE_BUILD) -G Ninja \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=ON
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && \
	    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:print_stacktrace=1 \
	    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS)

# The thread tests (a stratum's trees side by side, strata compiled side by
# side, two documents compiled at once, the stratified tract run's strata on
# threads and their scheduling, the report module's lane) under
# ThreadSanitizer, in a tree of its own; a race fails the run.
tsan: deps
	@test -f $(TSAN_BUILD)/build.ninja || cmake -S . -B $(TSAN_BUILD) -G Ninja \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TSAN=ON
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target qv_tsan_tests qv_tsan_run_tests \
	    qv_platform_tests qv_workbook_list_stat_sheets_tests qv_workbook_tests
	@cd $(TSAN_BUILD) && export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 QT_QPA_PLATFORM=offscreen && \
	    ./tests/reports/qv_tsan_tests && \
	    ./tests/run/qv_tsan_run_tests && \
	    (cd tests/platform && ./qv_platform_tests --gtest_filter='Layer.*:LargeBlocks*:StreamingWorkbook.*:*PreparedInOrder*:*InOrderTurns*') && \
	    (cd tests/QuorvelExport/list_stat_sheets && ./qv_workbook_list_stat_sheets_tests --gtest_filter='TreeListTest.*') && \
	    (cd tests/QuorvelExport && ./qv_workbook_tests --gtest_filter='Accumulation.*Lane*')

bench: build
	@for b in $(BUILD)/bench/qv_bench_*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD)
