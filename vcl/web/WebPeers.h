// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The web back end's side of the layer: a page element behind every
// control, known to the page's script by a number. Private to the back end
// and its tests.

#include "vcl/Controls.h"
#include "vcl/Peers.h"

namespace vcl {

// What every peer of this back end is: the element the page knows by its
// number (for a form, its client area), which goes with it.
class NativePeer {
public:
    explicit NativePeer(int id);
    virtual ~NativePeer();
    NativePeer(const NativePeer&) = delete;
    NativePeer& operator=(const NativePeer&) = delete;

    int Id() const { return id_; }

private:
    int id_;
};

} // namespace vcl

namespace vcl::web {

inline int ElementOf(const TControl& control) { return control.Peer().Native().Id(); }

} // namespace vcl::web
