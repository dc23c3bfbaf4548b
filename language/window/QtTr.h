// The catalogue's texts as the desktop's strings.
#pragma once

#include <QString>

#include "language/Tr.h"

namespace sodrava {

inline QString QTr(const char* lithuanian) { return QString::fromUtf8(Tr(lithuanian)); }

inline QString QTrN(long long n, const char* one, const char* few, const char* many)
{
    return QString::fromUtf8(TrN(n, one, few, many));
}

}  // namespace sodrava
