# The loader's tests find a prepared text in the build's own copy of the texts.
add_dependencies(tasto_tests texts)
