// SPDX-License-Identifier: GPL-3.0-or-later
// The page puts controls only on a form's client area: a control given
// another control as its parent is refused, not put nowhere.

#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(WebPeers, AControlOnAControlIsRefused)
{
    TForm form;
    TLabel* label = new TLabel(&form);
    EXPECT_THROW(new TLabel(label), std::logic_error);
    EXPECT_THROW(new TEdit(label), std::logic_error);
    EXPECT_THROW(new TButton(label), std::logic_error);
}
