// SPDX-License-Identifier: GPL-3.0-or-later
#include "Desktop_talvex.h"
#include "driver/Driver.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    driver::theDriver().prepare();
    DescribeProgram();
    Application->Initialize();
    const int result = RUN_ALL_TESTS();
    Application->Terminate();
    return result;
}
