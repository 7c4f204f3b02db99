// A unit of no code: its target (orvo_gtest_pch_flags, never built) holds the
// flags with which cmake/OrvoNativePch.cmake precompiles GoogleTest.
