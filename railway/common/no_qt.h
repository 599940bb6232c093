#pragma once
// Included by every header of the railway library.  The library is built
// without Qt; this stops a Qt header that slipped in through some path.
#if defined(QT_VERSION) || defined(QT_CORE_LIB) || defined(QT_GUI_LIB)
#if defined(MOLK_RAILWAY_NO_QT)
#error "The railway library must not use Qt"
#endif
#endif
