// The target that compiles cmake/pch/orvo_pch.h (cmake/OrvoPch.cmake).
