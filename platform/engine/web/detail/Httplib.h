#pragma once

// The one way to include cpp-httplib, and only from .cpp files. Debian builds its shared library
// with TLS, zlib and brotli support, and those switches change the layout of the client and
// server classes; a translation unit that includes the header without them would disagree with
// the library about the objects it creates.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif

#include <httplib.h>
