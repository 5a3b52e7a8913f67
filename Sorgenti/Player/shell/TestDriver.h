#pragma once

// The end-to-end tests drive the real program through its own windows with a small driver
// library of theirs. When the environment variable QUORILO_TEST_DRIVER names such a library, it
// is loaded here and its entry point `quorilo_test_driver_start` is called once, before the main
// window loads; otherwise nothing happens. The driver only sends the input events a person's
// mouse and keyboard would, so every code path is the one a person meets.
void LoadTestDriver();
