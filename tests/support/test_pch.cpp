// test_pch compiles this empty file and the precompiled header the test programs reuse.
