// SPDX-License-Identifier: GPL-3.0-or-later
// The test program's command line comes after the page's '#'.
Module['arguments'] = location.hash ? decodeURIComponent(location.hash.slice(1)).split(' ') : [];
