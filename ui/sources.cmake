# Sources of the skinned framework; see the top CMakeLists.txt.
