# KRAMPLIKI_PYTHON: the Python 3 that runs the end-to-end cases, or empty.
# Debian's own interpreter is the one tools/install-deps.sh provides; a python
# from pyenv or a virtual environment earlier on the PATH is not needed and
# may not be there on the next machine.
if(EXISTS /usr/bin/python3)
  set(KRAMPLIKI_PYTHON /usr/bin/python3)
else()
  find_package(Python3 COMPONENTS Interpreter)
  set(KRAMPLIKI_PYTHON ${Python3_EXECUTABLE})
endif()
