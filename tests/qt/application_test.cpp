// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtScenario.h"

namespace {

// A Qt message handler is a plain function and can't capture a local list.
QStringList logged;
void capture(QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; }

TEST(Application, StartsAgainAfterTerminateAndLeavesTheMessageHandlerAsItWas)
{
    const QtMessageHandler before = qInstallMessageHandler(capture);
    for (int start = 0; start < 2; ++start) {
        Application->Terminate();
        Application->Initialize();
        Application->Initialize(); // does nothing
    }
    ASSERT_NE(qApp, nullptr);
    // Messages logged by the restarts themselves don't count.
    logged.clear();
    qWarning("after the restarts");
    EXPECT_EQ(logged, QStringList{"after the restarts"});
    // Installing a handler returns the one it replaces, so this restores the old handler and
    // checks the current one together.
    EXPECT_EQ(qInstallMessageHandler(before), capture) << "the start-up handler stayed installed";
}

} // namespace
