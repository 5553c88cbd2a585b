// SPDX-License-Identifier: GPL-3.0-or-later
// Controls stand on a form: one given another control for its parent is
// refused where the program is compiled, before any window system could
// put it nowhere.

#include "vcl/Forms.h"

#include <type_traits>

static_assert(std::is_constructible_v<TLabel, TForm*>);
static_assert(std::is_constructible_v<TEdit, TForm*>);
static_assert(std::is_constructible_v<TButton, TForm*>);
static_assert(!std::is_constructible_v<TLabel, TLabel*>);
static_assert(!std::is_constructible_v<TEdit, TButton*>);
static_assert(!std::is_constructible_v<TButton, TEdit*>);
