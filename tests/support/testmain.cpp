/*
 * Initializes Google Test, installs the failing assertion handler, runs every test.
 */
#include "diagnosticcapture.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    installTestAssertionHandler();
    return RUN_ALL_TESTS();
}
