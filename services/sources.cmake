# Sources of this folder: see the top CMakeLists.txt.
