// Widgets headers and the test framework every test program includes.
#include "widgets.h"

#include <gtest/gtest.h>
