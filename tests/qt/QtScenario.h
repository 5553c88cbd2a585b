// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Window tests that look behind the layer at Qt's own widgets.

#include "scenario/Scenario.h"

#include "vcl/qt/QtPeers.h"
#include "driver/qt/QtOpenBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Readable in gtest's messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline QString qs(const char8_t* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

template <typename Widget = QWidget>
Widget* qt(const TControl& control)
{
    return qobject_cast<Widget*>(vcl::qt::WidgetOf(control));
}

