#include "vcl/Forms.h"

#include <gtest/gtest.h>

// Window tests run headless unless told otherwise.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize();
    const int result = RUN_ALL_TESTS();
    Application->Terminate();
    return result;
}
